/* first */
/* last, without a newline */