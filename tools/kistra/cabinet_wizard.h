#pragma once
// What the cabinet wizard does with its working copy (WizardCabinet): while
// it runs, the record's kind holds the chosen style code (4000 to 4012, 4015,
// 4017); leaving the style page applies that style's defaults; Finish turns
// the style into a unit kind and an appliance, switches off what the style
// cannot have, and replaces the tool's cabinet with a typed copy.

#include <cstdint>

// The wizard's first style.
inline constexpr int32_t kFirstWizardStyle = 4002;

struct WizardStyle {
    int32_t style;
    int32_t kind;
    int16_t appliance;
    bool keepsBacksplash;
    bool keepsDrawers;
};
// The style's row; null for a code that is no style.
const WizardStyle* WizardStyleOf(int32_t style);
// Every style in the order the style page shows them.
const WizardStyle* WizardStyles(int* count);

// The working copy zeroed (a new run).
void ResetWizardCabinet();
// The defaults of the style chosen on the style page; nothing for another code.
void ApplyWizardStyleDefaults();
// The cabinet made from the working copy and built; false (nothing changes)
// without both records.
bool FinishWizardCabinet();
