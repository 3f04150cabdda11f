// The module's mobile page and script. Both take the module document d (the page
// also its version settings v) and return the lines (joined by "\n"):
//   v.mobileRes  the mobile app's resource folder, relative to the page
// Text areas are written as "textsarea" tags; the generator turns them into
// real ones when it saves the page.

function field(f, out) {
    var type = showType(f, FIELD_KEYS);
    // Posted to the save action: the form bean's property.
    var name = attr(javaName(f.dataName));
    var fid = attr(id(f.dataName));
    if (type === "隐藏域") {
        out.push('      <input type="hidden" name="' + name + '" id="' + fid + '"/>');
        return;
    }
    out.push('      <div data-role="fieldcontain">');
    out.push('        <label for="' + fid + '">' + text(f.comment) + (f.must ? '<em>*</em>' : '') + '</label>');
    switch (type) {
    case "文本域":
    case "富文本框":
        out.push('        <textsarea name="' + name + '" id="' + fid + '"></textsarea>');
        break;
    case "时间控件文本框":
        out.push('        <input type="date" name="' + name + '" id="' + fid + '" data-format="' + attr(f.timerCoder) + '"/>');
        break;
    case "下拉框":
        out.push('        <select name="' + name + '" id="' + fid + '"' +
            (f.diccode !== undefined ? ' data-dic="' + attr(f.diccode) + '"' : '') + '>');
        (f.StringArr || []).forEach(function (p) {
            out.push('          <option value="' + attr(p.key) + '">' + text(p.value) + '</option>');
        });
        out.push('        </select>');
        break;
    case "多选框":
    case "单选框":
        var t = type === "多选框" ? "checkbox" : "radio";
        out.push('        <fieldset data-role="controlgroup" id="' + fid + '"' +
            (f.diccode !== undefined ? ' data-dic="' + attr(f.diccode) + '"' : '') + '>');
        (f.StringArr || []).forEach(function (p, i) {
            out.push('          <input type="' + t + '" name="' + name + '" id="' + fid + '_' + i + '" value="' + attr(p.key) + '"/>' +
                '<label for="' + fid + '_' + i + '">' + text(p.value) + '</label>');
        });
        out.push('        </fieldset>');
        break;
    default:
        out.push('        <input type="text" name="' + name + '" id="' + fid + '"/>');
    }
    out.push('      </div>');
}

function mobilePage(d, v) {
    var m = d.modelName;
    var out = [];
    out.push('<!DOCTYPE html>');
    out.push('<\!--');
    out.push('  ' + htmlComment(d.modelChname) + '移动页面');
    out.push('  @author ' + htmlComment(d.author));
    out.push('  @company ' + htmlComment(d.company));
    out.push('  @date ' + d.date);
    out.push('-->');
    out.push('<html>');
    out.push('<head>');
    out.push('<meta charset="GBK">');
    out.push('<meta name="viewport" content="width=device-width, initial-scale=1">');
    var title = text(d.modelChname);
    out.push('<title>' + title + '</title>');
    out.push('<link rel="stylesheet" href="' + v.mobileRes + '/css/mobile.css"/>');
    out.push('<script type="text/javascript" src="' + v.mobileRes + '/js/mobile.js"><\/script>');
    out.push('<script type="text/javascript" src="' + v.mobileRes + '/apps/' + m + '.js"><\/script>');
    out.push('</head>');
    out.push('<body>');
    out.push('<div data-role="page" id="' + m + 'List">');
    out.push('  <div data-role="header"><h1>' + title + '</h1>' +
        '<a href="#' + m + 'Form" data-icon="plus" onclick="' + m + '.add()">新增</a></div>');
    out.push('  <div data-role="content">');
    out.push('    <ul data-role="listview" id="' + m + 'Items" data-id="' + attr(d.mobileId) +
        '" data-title="' + attr(d.mobileTitle) + '"></ul>');
    out.push('  </div>');
    out.push('</div>');
    out.push('<div data-role="page" id="' + m + 'View">');
    out.push('  <div data-role="header"><h1>查看' + title + '</h1></div>');
    out.push('  <div data-role="content">');
    out.push('    <dl class="view">');
    d.viewList.forEach(function (v) {
        var map = "";
        if (v.data0)
            map = ' data-map="' + attr(JSON.stringify(v.StringArr || [])) + '"';
        var kind = v.data0 ? "static" : v.data1 ? "service" : v.data2 ? "dic" : "plain";
        out.push('      <dt>' + text(v.comment) + '</dt><dd data-field="' + attr(v.dataName) + '" data-kind="' + kind + '"' + map + '></dd>');
    });
    out.push('    </dl>');
    out.push('  </div>');
    out.push('</div>');
    out.push('<div data-role="page" id="' + m + 'Form">');
    out.push('  <div data-role="header"><h1>编辑' + title + '</h1></div>');
    out.push('  <div data-role="content">');
    out.push('    <form id="' + m + 'Edit" onsubmit="return ' + m + '.save(this);">');
    // The id once: a form field that is the id already carries it.
    var idField = d.FormTypes.some(function (f) { return f.dataName === d.mobileId; });
    if (!idField)
        out.push('      <input type="hidden" name="' + attr(javaName(d.mobileId)) + '" id="' + attr(id(d.mobileId)) + '"/>');
    d.FormTypes.forEach(function (f) { field(f, out); });
    out.push('      <input type="submit" value="保存"/>');
    out.push('    </form>');
    out.push('  </div>');
    out.push('</div>');
    out.push('</body>');
    out.push('</html>');
    return out;
}

function mobileScript(d) {
    var m = d.modelName;
    var out = [];
    out.push('/**');
    out.push(' * ' + comment(d.modelChname) + '移动脚本');
    out.push(' * @author ' + comment(d.author));
    out.push(' * @company ' + comment(d.company));
    out.push(' * @date ' + d.date);
    out.push(' */');
    out.push('var ' + m + ' = {');
    out.push("    name: '" + js(m) + "',");
    out.push("    idField: '" + js(d.mobileId) + "',");
    out.push("    titleField: '" + js(d.mobileTitle) + "',");
    out.push('    rules: {');
    d.formRules.forEach(function (r) {
        var needs = "";
        r.needs.forEach(function (n) { needs += n.need + n.adh; });
        out.push("        '" + js(r.ruleName) + "': {" + needs + "}" + r.dh);
    });
    out.push('    },');
    out.push('    list: function () {');
    out.push("        Mobile.list('" + js(m) + "', this.idField, this.titleField);");
    out.push('    },');
    out.push('    view: function (id) {');
    out.push("        Mobile.view('" + js(m) + "', id);");
    out.push('    },');
    out.push('    add: function () {');
    out.push("        Mobile.reset('" + js(m) + "Edit');");
    out.push('    },');
    out.push('    save: function (form) {');
    out.push('        if (!Mobile.validate(form, this.rules)) return false;');
    out.push("        Mobile.save('" + js(m) + "', form);");
    out.push('        return false;');
    out.push('    }');
    out.push('};');
    out.push("document.addEventListener('deviceready', function () { " + m + ".list(); }, false);");
    return out;
}
