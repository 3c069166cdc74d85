#pragma once

// Stand-in until the shared logging header exists.
#if __has_include("dlog.h")
#include "dlog.h"
#else
#include <QDebug>
#define DLOG qDebug() << "[" << __FILE__ << "]" << "[" << __LINE__ << "]"
#endif
