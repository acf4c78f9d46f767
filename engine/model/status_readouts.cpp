/*
 * Turns measurements into labelled text for the main window's status field. A readout first checks
 * for its empty value and clears the field; otherwise it formats the number in the document's
 * units, joins it to a translated label and hands the result to the shell as UTF-8. Some readouts
 * take world inches directly, while others take plan lengths and remove the zoom first, so callers
 * must pass the right kind.
 */
#include "engine/model/status_readouts.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/readouts.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "engine/model/whole_numbers.h"
#include "platform/mac_roman.h"

#include <QCoreApplication>

#include <string>

namespace {
// The label text is also the lookup key within this context, so changing a literal, even its
// spaces or punctuation, loses its translation.
QString Label(const char* text) { return QCoreApplication::translate("QDVWindowController", text); }

QString LengthText(float inches)
{
    std::string text;
    ConvertInchesToStr(inches, &text);
    // The unit converters produce Mac Roman text, which must become Unicode before it is joined to
    // a label.
    return MacRomanToUnicode(text);
}

void ShowStatus(const QString& text) { gShellServices.SetStatusBarText(text.toUtf8().toStdString()); }

// A readout whose label runs "%s" into the value.
QString Filled(const char* format, const QString& value) { return Label(format).replace(QLatin1String("%s"), value); }

// Status field rounding: plus 0.5, truncated. The whole value counts, so a
// depth of 65536 is not taken for none.
bool RoundsToZero(float value) { return TruncToLong(value + 0.5f) == 0; }
}  // namespace

void ClearStatusBar() { gShellServices.ClearStatusBar(); }

void SetStatusBar(const char* text)
{
    gShellServices.SetStatusBarText(text ? MacRomanToUtf8(text) : std::string());
}

void DrawAngle(float degrees)
{
    // Zero degrees is a real reading, so a value outside the normal range stands for no angle.
    if (degrees == 32000.0f) {
        gShellServices.ClearStatusBar();
        return;
    }
    std::string text;
    ConvertAngleToStr(degrees, &text);
    ShowStatus(Label("Angle: ") + MacRomanToUnicode(text));
}

void DrawDiameter(float inches)
{
    if (inches == 0.0f) {
        gShellServices.ClearStatusBar();
        return;
    }
    ShowStatus(Label("Diameter: ") + LengthText(inches));
}

void DrawLength(float inches)
{
    if (inches == 0.0f) {
        gShellServices.ClearStatusBar();
        return;
    }
    ShowStatus(Label("Length: ") + LengthText(inches));
}

void DrawViewLength(float inches)
{
    if (inches == 0.0f) {
        gShellServices.ClearStatusBar();
        return;
    }
    ShowStatus(Filled("View Distance: %s", LengthText(inches)));
}

void UpdateRadius(float inches)
{
    if (inches == 0.0f) {
        gShellServices.ClearStatusBar();
        return;
    }
    // Without document settings the field keeps its text. The zero test comes first, so clearing
    // works even then.
    if (!gCurDocument || !gCurDocument->itsDocState)
        return;
    ShowStatus(Label("Radius: ") + LengthText(UnzoomF(inches)));
}

void DrawWH(float first, float second, float third)
{
    const float width = first;
    const float depth = second;
    const float height = third;
    // The field clears only when all three sizes round to zero: 0.4, 0.3 and 0 clear it, but 0.4,
    // 0 and 20 do not.
    if (RoundsToZero(width) && RoundsToZero(height) && RoundsToZero(depth)) {
        gShellServices.ClearStatusBar();
        return;
    }
    QString text;
    // From here a part is dropped only when it is exactly zero, and the sign is ignored. The first
    // part present goes without the leading comma, so a depth alone reads "Depth: " and its value.
    if (width != 0.0f)
        text += Filled("Width: %s", LengthText(UnzoomF(std::fabs(width))));
    if (depth != 0.0f)
        text += Filled(text.isEmpty() ? "Depth: %s" : ", Depth: %s", LengthText(UnzoomF(std::fabs(depth))));
    if (height != 0.0f)
        text += Filled(text.isEmpty() ? "Height: %s" : ", Height: %s", LengthText(UnzoomF(std::fabs(height))));
    ShowStatus(text);
}

// The factor applied here cancels the division in DrawWH, but the test for an empty readout sees
// the zoomed values.
void DrawWorldWH(float width, float depth, float height) { DrawWH(ZoomF(width), ZoomF(depth), ZoomF(height)); }

void DrawWHArea(float width, float height)
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    const float worldWidth = ConvertScreenToWorld(width, settings, false);
    const float worldHeight = ConvertScreenToWorld(height, settings, false);
    // The area goes out through the length readout, so its leading number
    // is the area in that unit squared: square feet in feet and inches,
    // square metres in metres.
    const float area = worldWidth * worldHeight / ReadoutUnitInches();
    // One zero side is still shown, with an area of zero; only two zeros clear the field.
    if (worldWidth == 0.0f && worldHeight == 0.0f) {
        gShellServices.ClearStatusBar();
        return;
    }
    // With a unit of 12 inches, 120 by 60 gives 7200 / 12 = 600, which as a length is 50 feet,
    // matching the 50 square feet of a 10 by 5 foot area.
    ShowStatus(Label("Width: ") + LengthText(worldWidth) + Label(", Height: ") + LengthText(worldHeight) +
               Label(", Area: ") + LengthText(area));
}
