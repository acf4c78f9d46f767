#pragma once
// Building the fireplace of gCurFireplace as tagged pieces on the current
// layer of the tool document (fireplace_pieces.h). A whole build is asked for
// after every change; the caller removes the previous pieces first. Nothing
// is built without a current document, its settings, its current layer or
// the current record.

// Whole fireplaces. `resetView`: the design is new to the view (the camera
// is placed in front of the Front face at the default eye height, and the
// Front face becomes the active one); false for a rebuild after an edit.
void BuildStandardFireplace(bool resetView);   // style 1
void BuildSplitFireplace(bool resetView);      // styles 2 and 5
void BuildCornerFireplace(bool resetView);     // style 3
void BuildPeninsulaFireplace(bool resetView);  // style 4

// The whole build of the record's style; nothing for style 0.
void BuildFireplaceOfStyle(bool resetView);

// Components, each on its own so that switching one on adds only its pieces.
void BuildFirebox(int face);  // styles 1, 2, 3 and 5
void BuildHearth(int face);   // every style's hearth but the peninsula's side hearths
void BuildPenHearth(int face);  // peninsula, Right (1) or Left (2)
void BuildStandardMantle();
void BuildSplitMantle(int face);
void BuildCornerMantle();
void BuildPeninsulaMantle(int face);
void BuildChimney();  // with its pots
void BuildChimneyPots();

// The 3D camera in front of a face of the current style: its x, its z, and
// its heading, in the document settings.
void CenterAlongHAxis(int face);
void CenterAlongVAxis(int face);
void RepositionViewAngle(int face);
