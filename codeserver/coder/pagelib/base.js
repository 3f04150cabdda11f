// Helpers shared by the generator's template pages. A page fills #json with
// the module document; make() writes its output into #html.

function readDoc() {
    return JSON.parse(document.getElementById("json").textContent);
}

// Java files: CRLF lines, the last one ended too.
function show(lines) {
    document.getElementById("html").textContent = lines.join("\r\n") + "\r\n";
}

// Pages and scripts: lines joined by eol, no break after the last one.
function showText(lines, eol) {
    document.getElementById("html").textContent = lines.join(eol);
}

function large(n) {
    return n.charAt(0).toUpperCase() + n.slice(1);
}

// "dept.id" -> "dept_id": bean properties, element ids and request attribute
// names cannot hold the dots of nested fields.
function javaName(n) {
    return String(n).replace(/\./g, "_");
}
function id(name) { return String(name).replace(/\./g, "_"); }

function getter(n) {
    return "get" + large(javaName(n));
}
function setter(n) {
    return "set" + large(javaName(n));
}
function shortName(c) {
    var i = c.lastIndexOf(".");
    return i < 0 ? c : c.substring(i + 1);
}

// v: the page's version settings (v.mark is the version written in comments).
function classComment(d, what, v) {
    return ["/**",
        " * " + d.modelChname + what,
        " *",
        " * @author " + d.author,
        " * @company " + d.company,
        " * @date " + d.date,
        " * @version " + v.mark,
        " */"];
}

function attr(s) {
    return String(s == null ? "" : s).replace(/&/g, "&amp;").replace(/"/g, "&quot;")
        .replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

function js(s) {
    return String(s == null ? "" : s).replace(/\\/g, "\\\\").replace(/'/g, "\\'")
        .replace(/\r/g, "\\r").replace(/\n/g, "\\n");
}

// The display type of a field element is its only member whose key is none of the known ones.
var FIELD_KEYS = ["comment", "dataName", "timerCoder", "diccode", "StringArr", "must"];
var CONDITION_KEYS = ["comment", "dataName", "timerCoder", "diccode", "StringArr"];
function showType(f, known) {
    for (var k in f)
        if (known.indexOf(k) < 0 && f[k] === true) return k;
    return "普通文本框";
}
