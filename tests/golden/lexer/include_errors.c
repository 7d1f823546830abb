/* main line 1 */
#include "bad_chars.h"
/* main line 3 */
#include "empty.h"
/* main line 5 */
