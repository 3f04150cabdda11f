/* brudel page helpers */
var brudel = brudel || {};
brudel.version = "1.0";
