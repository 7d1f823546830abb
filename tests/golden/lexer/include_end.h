/* the last line of this file has no newline, and its error is found after the
   file has ended: it is still shown with its line */
int late = zz