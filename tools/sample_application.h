#pragma once

class MW;

// The sample application that the pictures of the manuals and of the software centres show.
namespace sample {

inline constexpr const char* kName = "Pocket Ledger";
inline constexpr const char* kVersion = "2.4.1";
inline constexpr const char* kRoot = "www.example.com/downloads/";

// Puts the main window in the state of the sample's Info.plist under review, with the feed entries set,
// in the language in force, and shows it.
void ShowInfoPlistUnderReview(MW& mw);

}  // namespace sample
