// The process-wide print lock: label workers that print to a port hold it
// for their whole run, so that two jobs never interleave on one port.
#pragma once

#include <QMutex>

namespace doca {

QMutex& PrintLock();

}  // namespace doca
