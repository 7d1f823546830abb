/* an included file: its errors name it and count its own lines */
int included @;
