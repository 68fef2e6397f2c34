/*
 * Holds the one mutex print jobs share, created on first use.
 */
#include "labels/PrintLock.h"

namespace doca {

QMutex& PrintLock() {
    static QMutex lock;
    return lock;
}

}  // namespace doca
