// Object names of the main window's actions and controls that several subsystems switch, so that
// the access rights and the tabs that own the controls agree on them.
#pragma once

namespace shell::names {

inline constexpr char saveTable[] = "ToolButton16";
inline constexpr char deleteTable[] = "ToolButton32";
inline constexpr char loadFromDisk[] = "ToolButtonLoadYear";
inline constexpr char recalculateConsolidations[] = "ToolButtonSwod";
inline constexpr char annualUpdate[] = "ToolButtonUpdateYear";
inline constexpr char approveForm[] = "CheckBoxUtver";
inline constexpr char statusMemo[] = "StatusMemo";
inline constexpr char gauge[] = "Gauge1";
inline constexpr char usersTab[] = "TSUsers";
inline constexpr char settingsTab[] = "TSNastr";

} // namespace shell::names
