#ifndef DLOG_H
#define DLOG_H

#include <QDebug>

namespace dlog {

// Part of a source path after its last "/src/" (or "/tests/"), so log lines
// name files the same way on every machine. Evaluated at compile time.
constexpr const char *relativeSource(const char *path)
{
    const char *rest = path;
    const char *testsRest = nullptr;
    for (const char *p = path; *p; ++p) {
        if ((p[0] == '/' || p[0] == '\\') && p[1] == 's' && p[2] == 'r' && p[3] == 'c'
            && (p[4] == '/' || p[4] == '\\'))
            rest = p + 5;
        else if ((p[0] == '/' || p[0] == '\\') && p[1] == 't' && p[2] == 'e' && p[3] == 's'
                 && p[4] == 't' && p[5] == 's' && (p[6] == '/' || p[6] == '\\'))
            testsRest = p + 7;
    }
    return (rest == path && testsRest) ? testsRest : rest;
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
