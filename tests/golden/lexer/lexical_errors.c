/* lexical errors */
'x @
"unclosed
2e300 1e+5 1e255
'\q' '12'
#
1 2 3
