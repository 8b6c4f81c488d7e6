/*
 * Both folder lookups read the environment at each call, and a temporary folder that cannot be
 * made fails the running test.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace testsupport {

QString binDir()
{
    return qEnvironmentVariable("PAYMORA_BIN_DIR");
}

QString sourceDir()
{
    return qEnvironmentVariable("PAYMORA_SOURCE_DIR");
}

TempFolder::TempFolder()
{
    if (!m_dir.isValid())
        ADD_FAILURE() << "cannot create a temporary folder";
}

} // namespace testsupport
