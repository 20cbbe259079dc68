// The captions, help lines and choices that several forms of the node manager show.
#pragma once

#include <string_view>

#include "setup/settings_form.h"

namespace gorvan::nodes {

inline constexpr int kHelpTopic = 19;

inline constexpr std::string_view kStatusChoices[] = {"None", "Hold", "Crash", "Direct", "Hold Direct", "Crash Direct"};
inline constexpr std::string_view kTicModeChoices[] = {"None", "Normal TIC file", "Advanced TIC file"};
inline constexpr std::string_view kPackModeChoices[] = {"No packing", "Pack TIC files", "Pack ALL files", "TIC + file"};

inline constexpr SettingLabel kFileAttachStatus{"File attach status", "Status of file attach messages for this node"};
inline constexpr SettingLabel kMailStatus{"Other mail status", "Status of all other messages for this node"};
inline constexpr SettingLabel kTicMode{"TIC file mode", "What type of TIC files to send"};
inline constexpr SettingLabel kPackMode{"Packing mode", "How to pack the files"};
// As the forms that are about more than one node word it.
inline constexpr SettingLabel kCommonPackMode{"Packing mode", "How pack to the files"};
inline constexpr SettingLabel kCommonCompression{"Compression type",
                                                 "Type of compression to use for packing TIC files and arcmail"};

inline constexpr SettingLabel kInactive{"Inactive", "If this system is temporarily inactive"};
inline constexpr SettingLabel kCopyOtherFiles{"Copy other files",
                                              "Copy other files on hold for this system to holding directory"};
inline constexpr SettingLabel kIncludeTemplate{"Include template file",
                                               "Include template file when forwarding files to this system"};
inline constexpr SettingLabel kNotifyNewEchoes{"Notify new fileechos", "Notify node of new fileechos"};
inline constexpr SettingLabel kForwardRequests{
    "Forward requests", "If requests for new areas from this system should be forwarded to an uplink"};
inline constexpr SettingLabel kAllowAutoAdd{"Allow Auto-add", "Auto-add new areas received from this system"};
inline constexpr SettingLabel kRemoteMaintenance{
    "Remote maintenance", "If this node is allowed to do remote maintenance for other nodes (%FROM)"};
inline constexpr SettingLabel kTicWithFreq{"Send .TIC with FREQ",
                                           "If a .TIC file should be sent with all file requested files"};

}  // namespace gorvan::nodes
