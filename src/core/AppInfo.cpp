/*
 * Only the first blank splits the title: "Name 2.1 beta" gives "2.1 beta".
 */
#include "AppInfo.h"

#include "AppTitle.h"

std::string VersionText() {
    const std::string title = ApplicationTitle;
    const auto blank = title.find(' ');
    return blank == std::string::npos ? title : title.substr(blank + 1);
}
