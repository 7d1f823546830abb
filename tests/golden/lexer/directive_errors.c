/*
 * Malformed and unusual preprocessor directives, including an unquoted include and a redefinition.
 */
#include nothing
#include <stdio.h>
#include "no_such_file.h"
#define 42
#pragma once
# define OK 1
 #1
#define OK 2
