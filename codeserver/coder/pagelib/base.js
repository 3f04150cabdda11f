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

// The accessor suffix a bean property is found by: "aBc" keeps its case
// (getaBc), as the bean introspector reads it back.
function accessor(n) {
    n = javaName(n);
    return /^.[A-Z]/.test(n) ? n : large(n);
}
function getter(n) {
    return "get" + accessor(n);
}
function setter(n) {
    return "set" + accessor(n);
}
function shortName(c) {
    var i = c.lastIndexOf(".");
    return i < 0 ? c : c.substring(i + 1);
}

// v: the page's version settings (v.mark is the version written in comments).
function classComment(d, what, v) {
    return ["/**",
        " * " + comment(d.modelChname) + what,
        " *",
        " * @author " + comment(d.author),
        " * @company " + comment(d.company),
        " * @date " + d.date,
        " * @version " + v.mark,
        " */"];
}

function attr(s) {
    return String(s == null ? "" : s).replace(/&/g, "&amp;").replace(/"/g, "&quot;")
        .replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

// Text shown in a page (JSP or HTML): markup characters and the expression
// openers "${" and "#{" that a JSP would evaluate.
function text(s) {
    return attr(s).replace(/\$\{/g, "&#36;{").replace(/#\{/g, "&#35;{");
}

// The content of a script string in single quotes, also safe inside an inline
// script of a page ("</script>") and of a JSP ("${").
function js(s) {
    return String(s == null ? "" : s).replace(/\\/g, "\\\\").replace(/'/g, "\\'")
        .replace(/\r/g, "\\r").replace(/\n/g, "\\n").replace(/</g, "\\x3C")
        .replace(/\$\{/g, "\\x24{").replace(/#\{/g, "\\x23{");
}

// The content of a Java string literal.
function javaString(s) {
    return String(s == null ? "" : s).replace(/\\/g, "\\\\").replace(/"/g, "\\\"")
        .replace(/\r/g, "\\r").replace(/\n/g, "\\n");
}

// Text inside a Java or script block comment: "*/" would end it, and Java
// reads \u escapes even in comments.
function comment(s) {
    return String(s == null ? "" : s).replace(/\\/g, "\\\\").replace(/\*\//g, "*\\/");
}

// Text inside a JSP comment, which only "--%>" ends.
function jspComment(s) {
    return String(s == null ? "" : s).replace(/--%>/g, "--%\\>");
}

// Text inside an HTML comment, which must not hold "--".
function htmlComment(s) {
    return String(s == null ? "" : s).replace(/--/g, "- -");
}

// The display type of a field element is its only member whose key is none of the known ones.
var FIELD_KEYS = ["comment", "dataName", "timerCoder", "diccode", "StringArr", "must"];
var CONDITION_KEYS = ["comment", "dataName", "timerCoder", "diccode", "StringArr"];
function showType(f, known) {
    for (var k in f)
        if (known.indexOf(k) < 0 && f[k] === true) return k;
    return "普通文本框";
}
