#ifndef DLOG_H
#define DLOG_H

#include <QDebug>

// The project's source root, set by the build.
#ifndef KEMR_SOURCE_ROOT
#define KEMR_SOURCE_ROOT ""
#endif

namespace dlog {

constexpr bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The rest of path after folder and one separator; null when path does not start so.
constexpr const char *afterFolder(const char *path, const char *folder)
{
    if (!*folder)
        return nullptr;
    for (; *folder; ++path, ++folder) {
        if (*path != *folder && !(isSeparator(*path) && isSeparator(*folder)))
            return nullptr;
    }
    return isSeparator(*path) ? path + 1 : nullptr;
}

// Part of a source path below the project's root and its "src" or "tests" folder, so log
// lines name files the same way wherever the checkout lies: <root>/src/share/alldata.cpp
// gives share/alldata.cpp. A path outside the root stays whole. Evaluated at compile time.
constexpr const char *relativeSource(const char *path, const char *root = KEMR_SOURCE_ROOT)
{
    const char *rest = afterFolder(path, root);
    if (!rest)
        return path;
    if (const char *below = afterFolder(rest, "src"))
        return below;
    if (const char *below = afterFolder(rest, "tests"))
        return below;
    return rest;
}

} // namespace dlog

// Debug line starting with "[ <path below src> ] [ <line> ]", e.g.
//   DLOG << "text" << value;   ->   [ share/alldata.cpp ] [ 12 ] text 5
#define DLOG                                                                                    \
    qDebug() << "[" << [] {                                                                     \
        constexpr const char *dlogFile = dlog::relativeSource(__FILE__);                        \
        return dlogFile;                                                                        \
    }() << "]" << "[" << __LINE__ << "]"

#endif // DLOG_H
