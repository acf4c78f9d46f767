#pragma once
// What the tool palettes ask of the content panel: a tool that needs a
// library page shows it and locks the page choice while it is current;
// every other tool lets the user choose again.

// Shows the page with its first category selected, locks the page pop-up
// and brings the panel up when it is hidden.
void ShowLockedLibraryPage(int page);
// Lets the user choose the library page again.
void AllowLibraryPageChoice();
