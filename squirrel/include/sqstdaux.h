/* Auxiliary library of the Squirrel runtime: the standard compile-error and runtime-error reports. */
#ifndef SQSTDAUX_H
#define SQSTDAUX_H

#include <squirrel.h>

#ifdef __cplusplus
extern "C" {
#endif

void sqstd_seterrorhandlers(HSQUIRRELVM v);
void sqstd_printcallstack(HSQUIRRELVM v);

#ifdef __cplusplus
}
#endif

#endif
