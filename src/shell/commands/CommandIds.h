#pragma once

// The command numbers shared by the menus, the accelerator tables and the tool bars.
namespace shell::cmd {

inline constexpr int kNewLogo = 1000;
inline constexpr int kOpen = 1001;
inline constexpr int kSave = 1002;
inline constexpr int kSaveAs = 1003;
inline constexpr int kExport = 1004;
inline constexpr int kPrint = 1005;
inline constexpr int kExit = 1006;
inline constexpr int kFirstEdit = 1007; // 1007-1027: the canvas's edit commands
inline constexpr int kLastEdit = 1027;
inline constexpr int kShowLogoEditor = 1028;
inline constexpr int kShowTemplates = 1029;
inline constexpr int kShowOnline = 1030;
inline constexpr int kHelp = 1031;
inline constexpr int kWebSite = 1033;
inline constexpr int kNoRecentFiles = 1040;   // the File › Recent files entry of an empty list
inline constexpr int kFirstRecentFile = 1041; // 1041-1050: the recent files, newest first
inline constexpr int kLastRecentFile = 1050;
inline constexpr int kAbout = 1034;
inline constexpr int kUpdateSettings = 1035;
inline constexpr int kCheckForUpdates = 1036;
inline constexpr int kSaveAsTemplate = 1037; // into the user's templates, with a preview
inline constexpr int kBatchExport = 1038;    // one file per row of a table, fields filled in
inline constexpr int kZoomIn = 1100;
inline constexpr int kZoomOut = 1101;
inline constexpr int kZoomOneToOne = 1102;
inline constexpr int kFitToScreen = 1103;
inline constexpr int kCanvasSettings = 1104;
inline constexpr int kFullScreen = 1500;
inline constexpr int kLeaveFullScreen = 1501;
inline constexpr int kNudgeLeft = 1600;
inline constexpr int kNudgeDown = 1603;
inline constexpr int kOpenCommandLine = 1604;
inline constexpr int kShowShapeEditor = 1700;
inline constexpr int kFlipHorizontal = 1800;
inline constexpr int kFlipVertical = 1801;
inline constexpr int kBrowserBack = 5000;
inline constexpr int kBrowserHome = 5004;

// Control identifiers of the main window's children.
inline constexpr int kMenuBar = 2001;
inline constexpr int kTabBar = 2003;
inline constexpr int kLogoEditor = 2004;
inline constexpr int kTemplates = 2005;
inline constexpr int kOnline = 2006;
inline constexpr int kCanvasToolBar = 2007;
inline constexpr int kLogoToolBar = 2011;
inline constexpr int kTemplatesToolBar = 2012;
inline constexpr int kOnlineToolBar = 2013;
inline constexpr int kShapeEditor = 2014;
inline constexpr int kShapeToolBar = 2015;

} // namespace shell::cmd
