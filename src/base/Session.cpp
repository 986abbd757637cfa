/*
 * Defines the global session pointer, null until something assigns it.
 */
#include "Session.h"

Sessao* sessao = nullptr;
