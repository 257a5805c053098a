#pragma once

#include <QString>

namespace ostrel {

class Settings;

// The maker's web site: every web address of the program is the site's
// address (a setting) followed by one of these fixed paths.
namespace WebSite {

inline constexpr char kHome[] = "/";
inline constexpr char kForum[] = "/?page_id=57";
inline constexpr char kUpdateNotification[] = "/?page_id=44";
inline constexpr char kVersionFile[] = "/update.txt";
// Only ever handed to the browser: the program neither downloads nor starts it.
inline constexpr char kInstaller[] = "/downloads/OstrelSetup.exe";

QString address(const Settings& settings, const char* path);

// Hands the page's address to the desktop's browser; says so, naming the
// address, when the desktop cannot open it (no browser, no handler).
void open(const Settings& settings, const char* path);

} // namespace WebSite

} // namespace ostrel
