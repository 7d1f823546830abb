/* an include file */ @
` 
