/*
 * Declares the exception types for merge bindings and for their databases.
 */
#pragma once

#include "platform/Exceptions.h"

RM_DECLARE_EXCEPTION(EPutinInfoException, Exception);
RM_DECLARE_EXCEPTION(EPutinDBException, Exception);
