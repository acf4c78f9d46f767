#pragma once
// Clearing a fireplace record and the default design of each style. The
// defaults come in whole inches for imperial documents and whole centimetres
// for metric ones; the record always holds inches.

struct FireplaceState;

// Everything 0 but the colours (unset) and the texture scales (100 %); the
// reserved words are left as they are. Nothing for null.
void InitializeFireplace(FireplaceState* state);

// The whole record becomes the style's default design, in the measurement
// system of the current document (imperial for code 3, metric otherwise).
// Without a record, a current document or its settings nothing changes.
void SetSingleFireplaceDefaults(FireplaceState* state);
void SetSplitFireplaceDefaults(FireplaceState* state);
void SetCornerFireplaceDefaults(FireplaceState* state);
void SetPeninsulaFireplaceDefaults(FireplaceState* state);
void SetSplitSingleFireplaceDefaults(FireplaceState* state);
// The defaults of the style (1 to 5); nothing for another style.
void SetFireplaceStyleDefaults(FireplaceState* state, int style);
