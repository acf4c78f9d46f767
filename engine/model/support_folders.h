#pragma once
// Where the suite keeps its content, and its scratch folder.
//
// Three roots, and every content folder below them by fixed names:
// - the machine-wide support root: read-only content installed with the suite
//   (built-in textures and symbols, content providers, the add-on tools). It is
//   the suite's data folder "domisto-studio-pro" in the installation's share
//   folder (beside the program, else the first folder of $XDG_DATA_DIRS that
//   holds it, else the first folder of $XDG_DATA_DIRS);
// - the user-domain support root: the same folder in the user's data folder
//   ($XDG_DATA_HOME, usually ~/.local/share);
// - the shared-users root: where the content that users add lives (custom
//   textures, plants, components, templates, the content library): "Shared" in
//   the user-domain support root.
// When DOMISTO_SUPPORT_ROOT names a folder, the three roots are its sub-folders
// "machine", "user" and "shared" instead, so tests and trial runs see only
// their own content.
//
// Every function answers a full path without a trailing "/", or nothing when
// its root is unknown. None of them checks or creates a folder.

#include "engine/model/replaceable.h"

#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* kSupportRootVariable = "DOMISTO_SUPPORT_ROOT";
inline constexpr const char* kSuiteDataFolder = "domisto-studio-pro";
inline constexpr const char* kMakerFolder = "Velmor! Software";
inline constexpr const char* kVersionFolder = "Domisto Studio Pro 12.0.0";
inline constexpr const char* kHostBundleIdentifier = "com.velmorworks.domistopro";

using OptionalPath = std::optional<std::string>;

// ---- roots ----
OptionalPath LocalDomainApplicationSupportPath();
OptionalPath UserDomainApplicationSupportPath();
OptionalPath LocalDomainUserSharedPath();

// ---- below the machine-wide support root ----
OptionalPath LocalDomainTexturePath();           // built-in textures and their info files
OptionalPath LocalDomainOEMSym2DPath();          // built-in 2D symbol files
OptionalPath LocalDomainOEMSym3DPath();          // built-in 3D symbol files
OptionalPath LocalDomainContentProviderPath();   // content provider descriptors
// Add-on tool descriptors. The tools look in their own folder (without the
// version folder) and install their version.
OptionalPath HostLocalDomainAuxletPath();
extern Replaceable<OptionalPath()> LocalDomainAuxletPath;

// ---- below the shared-users root ----
OptionalPath LocalDomainUserSharedTexturePath();
OptionalPath LocalDomainPlantPath();             // the shared texture folder itself
OptionalPath LocalDomainCustomPlantPath();       // shared textures + "CustomPlants"
OptionalPath LocalDomainCustomTexturePath();
OptionalPath LocalDomainAccessoriesPath();       // custom textures + "Accessories"
OptionalPath LocalDomainCustomTrimPath();
OptionalPath LocalDomainCustomWindowPath();
OptionalPath LocalDomainCustomDoorPath();
OptionalPath LocalDomain2DObjectPath();
OptionalPath LocalDomain3DObjectPath();
OptionalPath LocalDomainTemplatePath();
OptionalPath LocalDomainPaintPath();
OptionalPath LocalDomainContentPath();           // the content library; stored names are looked up here
OptionalPath ApplicationTutorialPath();

// ---- scratch folder ----
// The folder named after a program's bundle identifier inside the user's
// private temporary folder (PrivateTempFolder). The host's exchange folder
// for a tool and that tool's own scratch folder are the same path.
OptionalPath TemporaryPathForBundle(std::string_view bundleIdentifier);
// The program's scratch folder (undo snapshots and other scratch files): the
// host's is named kHostBundleIdentifier; each tool installs its own.
OptionalPath HostApplicationTemporaryPath();
extern Replaceable<OptionalPath()> ApplicationTemporaryPath;
