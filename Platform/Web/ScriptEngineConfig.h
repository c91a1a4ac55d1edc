/* The script engine's build settings: Debian's own, plus the execution check through which the
   web view stops a script that runs past its budget (ScriptContext.cpp answers it), and C++
   exceptions for the engine's errors, so that an error thrown through our bindings unwinds their
   objects. The build copies this file next to the engine's source as its duk_config.h. */
#if !defined(NQV_SCRIPT_ENGINE_CONFIG_H)
#define NQV_SCRIPT_ENGINE_CONFIG_H

#include "duk_config_base.h"

#define DUK_USE_CPP_EXCEPTIONS
#if defined(__cplusplus)
#include <exception>
#include <stdexcept>
#endif
#define DUK_USE_INTERRUPT_COUNTER
#define DUK_USE_EXEC_TIMEOUT_CHECK(udata) nqv_script_should_stop(udata)

#if defined(__cplusplus)
extern "C" {
#endif
duk_bool_t nqv_script_should_stop(void* heapUserData);
#if defined(__cplusplus)
}
#endif

#endif
