// The module's JSP pages. Every renderer takes the module document d and the
// page's version settings v and returns the page's lines:
//   v.res      the web application's resource folder ("${ctx}" + v.res + "/js/...")
//   v.commons  the folder of the common JSP includes

// Page directive, tag libraries, the page comment and the head's first lines.
function jspHead(d, v, what) {
    var out = [];
    out.push('<%@ page language="java" contentType="text/html; charset=GBK" pageEncoding="GBK"%>');
    out.push('<%@ include file="' + v.commons + '/taglibs.jsp"%>');
    out.push('<%--');
    out.push('  ' + jspComment(d.modelChname) + what);
    out.push('  @author ' + jspComment(d.author));
    out.push('  @company ' + jspComment(d.company));
    out.push('  @date ' + d.date);
    out.push('--%>');
    out.push('<html>');
    out.push('<head>');
    out.push('<title>' + text(d.modelChname) + '</title>');
    out.push('<%@ include file="' + v.commons + '/meta.jsp"%>');
    return out;
}

// Form page.

// Lines that read the value list of a field ("dept_idList"): the show action
// stores one for each fetched field (an entity's records, static pairs, a
// dictionary's entries). The Struts tags fail the whole page on a missing
// bean, so the list is looked for first.
function valueList(f, indent, lines) {
    var list = attr(id(f.dataName)) + 'List';
    return [indent + '<logic:present name="' + list + '">'].concat(lines(list).map(function (l) {
        return indent + '  ' + l;
    }), [indent + '</logic:present>']);
}

// The form bean property of a field: the bean cannot hold the dots of a
// linked field ("dept.id" is dept_id).
function property(f) { return attr(javaName(f.dataName)); }

function options(f, out) {
    valueList(f, '        ', function (list) {
        return ['<html:optionsCollection name="' + list + '" label="label" value="value"/>'];
    }).forEach(function (l) { out.push(l); });
}

function choices(f, tag, out) {
    var name = property(f);
    valueList(f, '      ', function (list) {
        return ['<logic:iterate id="item" name="' + list + '">',
            '  <label><html:' + tag + ' property="' + name + '" value="${item.value}"/><c:out value="${item.label}"/></label>',
            '</logic:iterate>'];
    }).forEach(function (l) { out.push(l); });
}

function control(f, out) {
    var type = showType(f, FIELD_KEYS);
    var name = property(f);
    var fid = attr(id(f.dataName));
    switch (type) {
    case "树形菜单文本框":
        out.push('      <html:hidden property="' + name + '" styleId="' + fid + '"/>');
        out.push('      <input type="text" id="' + fid + '_text" class="text" readonly="readonly"/>');
        out.push('      <input type="button" class="treeBtn" value="..." onclick="showTree(\'' + js(f.dataName) + '\')"/>');
        break;
    case "时间控件文本框":
        out.push('      <html:text property="' + name + '" styleId="' + fid +
            '" styleClass="Wdate" onfocus="WdatePicker({dateFmt:\'' + attr(js(f.timerCoder || "yyyy-MM-dd")) + '\'})"/>');
        break;
    case "文本域":
        out.push('      <html:textarea property="' + name + '" styleId="' + fid + '" rows="4" cols="60"/>');
        break;
    case "下拉框":
        out.push('      <html:select property="' + name + '" styleId="' + fid + '">');
        out.push('        <html:option value="">--请选择--</html:option>');
        options(f, out);
        out.push('      </html:select>');
        break;
    case "多选框":
        choices(f, "multibox", out);
        break;
    case "单选框":
        choices(f, "radio", out);
        break;
    case "富文本框":
        out.push('      <html:textarea property="' + name + '" styleId="' + fid + '" style="display:none"/>');
        out.push('      <script type="text/javascript">createEditor(\'' + js(id(f.dataName)) + '\');<\/script>');
        break;
    default:
        out.push('      <html:text property="' + name + '" styleId="' + fid + '" styleClass="text"/>');
    }
}

function settings(list, indent, out) {
    list.forEach(function (s, i) {
        out.push(indent + s.key + ": '" + js(s.value) + "',");
    });
}

function formPage(d, v) {
    var out = jspHead(d, v, '表单页面');
    out.push('<script type="text/javascript" src="${ctx}' + v.res + '/js/validator/brudel.validator.js"><\/script>');
    if (d.datepack)
        out.push('<script type="text/javascript" src="${ctx}' + v.res + '/js/My97DatePicker/WdatePicker.js"><\/script>');
    if (d.dic)
        out.push('<script type="text/javascript" src="${ctx}' + v.res + '/js/dictionary.js"><\/script>');
    if (d.lhg)
        out.push('<script type="text/javascript" src="${ctx}' + v.res + '/js/lhgdialog/lhgdialog.min.js"><\/script>');
    if (d.warn)
        out.push('<script type="text/javascript" src="${ctx}' + v.res + '/js/validator/warn.js"><\/script>');
    if (d.tip)
        out.push('<link rel="stylesheet" type="text/css" href="${ctx}' + v.res + '/css/tip.css"/>');
    if (d.fck)
        out.push('<script type="text/javascript" src="${ctx}' + v.res + '/fckeditor/fckeditor.js"><\/script>');
    out.push('<script type="text/javascript">');
    out.push('var formRules = {');
    d.formRules.forEach(function (r) {
        out.push("  '" + js(r.ruleName) + "': {");
        settings(r.rules, "    ", out);
        if (r.hasEvent) out.push("    events: '" + js(r.events) + "',");
        var needs = "";
        r.needs.forEach(function (n) { needs += n.need + n.adh; });
        out.push("    rules: {" + needs + "}");
        out.push("  }" + r.dh);
    });
    out.push('};');
    out.push('var pageRule = {');
    settings(d.rules, "  ", out);
    out.push("  events: '" + (d.hasEvent ? js(d.events) : "") + "'");
    out.push('};');
    out.push('function checkForm() {');
    out.push('  return Validator.check(document.forms[0], formRules, pageRule);');
    out.push('}');
    out.push('<\/script>');
    out.push('</head>');
    out.push('<body>');
    out.push('<html:form action="/' + d.modelName + 'SaveAction.do" method="post" enctype="multipart/form-data" onsubmit="return checkForm();">');
    var hidden = [];
    out.push('<table class="formTable" width="100%">');
    d.FormTypes.forEach(function (f) {
        if (showType(f, FIELD_KEYS) === "隐藏域") {
            hidden.push('<html:hidden property="' + property(f) + '" styleId="' + attr(id(f.dataName)) + '"/>');
            return;
        }
        out.push('  <tr>');
        out.push('    <th>' + text(f.comment) + (f.must ? '<span class="must">*</span>' : '') + '：</th>');
        out.push('    <td>');
        control(f, out);
        out.push('    </td>');
        out.push('  </tr>');
    });
    out.push('</table>');
    // The record's id, once: the save action finds the edited record by it.
    // "prototype" comes only with attachments; "idName" always names the id.
    var idName = d.idName;
    var idField = d.FormTypes.some(function (f) { return f.dataName === idName; });
    if (idName && !idField)
        out.push('<input type="hidden" name="' + attr(idName) + '" value="<c:out value=\'${requestScope.' +
            idName + '}\'/>"/>');
    hidden.forEach(function (h) { out.push(h); });
    if (d.hasfj) {
        // The id of the shown record, which the show action stores.
        var owner = '${requestScope.' + d.prototype + '}';
        out.push('<div class="attachments">');
        out.push('<input type="hidden" id="fjOwner" value="' + owner + '"/>');
        d.fjs.forEach(function (a) {
            var where = a.notpath ? "" : "&amp;path=" + text(a.path);
            out.push('  <fieldset><legend>' + text(a.comment) + '</legend>');
            out.push('  <iframe name="' + a.name + '" frameborder="0" width="100%" height="' + a.height + '" src="${ctx}/fileUpload.do?type=' +
                attr(a.type) + '&amp;qz=' + attr(a.qz) + '&amp;hz=' + attr(a.hz) + '&amp;maxCount=' + a.maxCount +
                '&amp;showAsImg=' + a.showAsImg + where + '&amp;id=' + owner + '"></iframe>');
            out.push('  </fieldset>');
        });
        out.push('</div>');
    }
    out.push('<div class="buttons">');
    out.push('  <input type="submit" class="btn" value="保存"/>');
    out.push('  <input type="button" class="btn" value="返回" onclick="history.back()"/>');
    out.push('</div>');
    out.push('</html:form>');
    out.push('</body>');
    out.push('</html>');
    return out;
}

// List page.

// One query condition of the query panel.
function condition(c, out) {
    var name = property(c);
    var type = showType(c, CONDITION_KEYS);
    if (type === "隐藏域") {
        out.push('      <html:hidden property="' + name + '"/>');
        return;
    }
    out.push('      <span class="cond"><label>' + text(c.comment) + '：</label>');
    switch (type) {
    case "时间控件文本框":
        out.push('        <html:text property="' + name + '" styleClass="Wdate" onfocus="WdatePicker({dateFmt:\'' +
            attr(js(c.timerCoder || "yyyy-MM-dd")) + '\'})"/>');
        break;
    case "树形菜单文本框":
        out.push('        <html:hidden property="' + name + '" styleId="' + attr(id(c.dataName)) + '"/>');
        out.push('        <input type="text" id="' + attr(id(c.dataName)) + '_text" readonly="readonly" onclick="showTree(\'' + js(c.dataName) + '\')"/>');
        break;
    case "下拉框":
        // showList stores each fetched condition's list, as showForm does
        // the form's
        out.push('        <html:select property="' + name + '">');
        out.push('          <html:option value="">--全部--</html:option>');
        valueList(c, '          ', function (list) {
            return ['<html:optionsCollection name="' + list + '" label="label" value="value"/>'];
        }).forEach(function (l) { out.push(l); });
        out.push('        </html:select>');
        break;
    case "多选框":
    case "单选框":
        var tag = type === "多选框" ? "multibox" : "radio";
        valueList(c, '        ', function (list) {
            return ['<logic:iterate id="item" name="' + list + '"><label><html:' + tag + ' property="' + name +
                '" value="${item.value}"/><c:out value="${item.label}"/></label></logic:iterate>'];
        }).forEach(function (l) { out.push(l); });
        break;
    default:
        out.push('        <html:text property="' + name + '" styleClass="text"/>');
    }
    out.push('      </span>');
}

// The cell of one list column for the row object "row".
function cell(l) {
    var value = '<c:out value="${row.' + l.dataName + '}"/>';
    if (l.getData) {
        var s = '<c:choose>';
        l.StringArr.forEach(function (p) {
            s += '<c:when test="${row.' + l.dataName + ' == \'' + attr(js(p.key)) + '\'}">' + text(p.value) + '</c:when>';
        });
        return s + '<c:otherwise>' + value + '</c:otherwise></c:choose>';
    }
    return value;
}

function listPage(d, v) {
    var out = jspHead(d, v, '列表页面');
    if (d.datepack)
        out.push('<script type="text/javascript" src="${ctx}' + v.res + '/js/My97DatePicker/WdatePicker.js"><\/script>');
    if (d.dic)
        out.push('<script type="text/javascript" src="${ctx}' + v.res + '/js/dictionary.js"><\/script>');
    if (d.showAsTree)
        out.push('<script type="text/javascript" src="${ctx}' + v.res + '/js/tree/treeTable.js"><\/script>');
    out.push('<script type="text/javascript">');
    out.push('var listConfig = {');
    out.push("  idField: '" + js(d.id) + "',");
    // The form and the view are forwards of the show mapping, not of the list's.
    out.push("  addUrl: '${ctx}/" + js(d.modelName) + "ShowAction.do?action=showForm',");
    out.push("  viewUrl: '${ctx}/" + js(d.modelName) + "ShowAction.do?action=showView',");
    out.push("  deleteUrl: '${ctx}/" + js(d.modelName) + "DeleteAction.do',");
    out.push("  width: " + d.width + ",");
    out.push("  formHeight: " + d.formHeight + ",");
    out.push("  viewHeight: " + d.viewHeight + ",");
    out.push("  sortable: " + d.sort + ",");
    out.push("  asTree: " + d.showAsTree + (d.showAsTree ? "," : ""));
    if (d.showAsTree)
        out.push("  parentField: '" + js(d.treeNode) + "'");
    out.push('};');
    out.push('<\/script>');
    out.push('</head>');
    out.push('<body>');
    // The Struts form tag needs the form bean that only query conditions give
    // the list's mapping; without them the list posts a plain form.
    var listAction = d.modelName + 'LoadAction.do?action=showList';
    if (d.ConditionTypesLength)
        out.push('<html:form action="/' + listAction + '" method="post">');
    else
        out.push('<form action="${ctx}/' + listAction + '" method="post">');
    if (d.ConditionTypesLength) {
        out.push('  <div class="queryPanel">');
        d.ConditionTypes.forEach(function (c) { condition(c, out); });
        out.push('      <input type="submit" class="btn" value="查询"/>');
        out.push('      <input type="reset" class="btn" value="重置"/>');
        out.push('  </div>');
    }
    out.push('  <div class="toolbar">');
    out.push('    <input type="button" class="btn" value="新增" onclick="List.add(listConfig)"/>');
    out.push('    <input type="button" class="btn" value="删除" onclick="List.remove(listConfig)"/>');
    if (d.showExport)
        out.push('    <input type="button" class="btn" value="导出" onclick="List.exportExcel(listConfig)"/>');
    out.push('  </div>');
    var tableClass = d.showAsList ? "listTable" : "treeTable";
    out.push('  <table class="' + tableClass + '" id="' + d.modelName + 'Table" width="100%">');
    out.push('    <thead><tr>');
    if (d.checkbox)
        out.push('      <th width="30"><input type="checkbox" onclick="List.checkAll(this)"/></th>');
    if (d.num)
        out.push('      <th width="40">序号</th>');
    d.ListTypes.forEach(function (l) {
        var sortAttr = l.orderTrue ? ' class="sortable" onclick="List.sort(\'' + js(l.dataName) + '\')"' : '';
        out.push('      <th width="' + l.DataLength + '" data-order="' + l.order + '"' + sortAttr + '>' + text(l.comment) + '</th>');
    });
    out.push('      <th>操作</th>');
    out.push('    </tr></thead>');
    out.push('    <tbody>');
    var rowAttr = d.showAsTree ? ' id="${row.' + d.id + '}" parent="${row.' + d.treeNode + '}"' : '';
    // The list the show action stores.
    out.push('    <c:forEach items="${list}" var="row" varStatus="status">');
    out.push('    <tr' + rowAttr + '>');
    if (d.checkbox)
        out.push('      <td><input type="checkbox" name="ids" value="${row.' + d.prototype + '}"/></td>');
    if (d.num)
        out.push('      <td>${status.index + 1}</td>');
    d.ListTypes.forEach(function (l) {
        var cls = l.nodetext && d.showAsTree ? ' class="treeNode"' : '';
        out.push('      <td' + cls + '>' + cell(l) + '</td>');
    });
    out.push('      <td><a href="javascript:List.view(listConfig, \'${row.' + d.prototype + '}\')">查看</a> ' +
        '<a href="javascript:List.edit(listConfig, \'${row.' + d.prototype + '}\')">修改</a></td>');
    out.push('    </tr>');
    out.push('    </c:forEach>');
    out.push('    </tbody>');
    out.push('  </table>');
    out.push('  <%@ include file="' + v.commons + '/pager.jsp"%>');
    out.push(d.ConditionTypesLength ? '</html:form>' : '</form>');
    out.push('</body>');
    out.push('</html>');
    return out;
}

// View page.

// The shown value of one view field of the bean "obj".
function value(v) {
    var raw = '${obj.' + v.dataName + '}';
    if (v.data0) {
        var s = '<c:choose>';
        (v.StringArr || []).forEach(function (p) {
            s += '<c:when test="${obj.' + v.dataName + ' == \'' + attr(js(p.key)) + '\'}">' + text(p.value) + '</c:when>';
        });
        return s + '<c:otherwise><c:out value="' + raw + '"/></c:otherwise></c:choose>';
    }
    // The show action stores the shown record's label of a field fetched from
    // an entity or a dictionary.
    if (v.data1 || v.data2)
        return '<c:out value="${' + javaName(v.dataName) + 'Label}" default="' + raw + '"/>';
    return '<c:out value="' + raw + '"/>';
}

function viewPage(d, v) {
    var out = jspHead(d, v, '查看页面');
    out.push('</head>');
    out.push('<body>');
    // The entity the show action stores: a view field may be any field of it,
    // linked ones included, not only those of the form bean.
    out.push('<c:set var="obj" value="${requestScope.' + d.modelName + '}"/>');
    out.push('<table class="viewTable" width="100%">');
    d.viewList.forEach(function (v) {
        out.push('  <tr>');
        out.push('    <th>' + text(v.comment) + '：</th>');
        out.push('    <td>' + value(v) + '</td>');
        out.push('  </tr>');
    });
    out.push('</table>');
    if (d.fjs.length > 0) {
        out.push('<div class="attachments">');
        d.fjs.forEach(function (a) {
            var where = a.notpath ? "" : "&amp;path=" + text(a.path);
            out.push('  <fieldset><legend>' + text(a.comment) + '</legend>');
            out.push('  <iframe name="' + a.name + '" frameborder="0" width="100%" height="' + a.height +
                '" src="${ctx}/fileUpload.do?action=view&amp;type=' + attr(a.type) + '&amp;qz=' + attr(a.qz) +
                '&amp;hz=' + attr(a.hz) + '&amp;showAsImg=' + a.showAsImg + where + '&amp;id=${obj.' + d.prototype + '}"></iframe>');
            out.push('  </fieldset>');
        });
        out.push('</div>');
    }
    out.push('<div class="buttons">');
    out.push('  <input type="button" class="btn" value="关闭" onclick="window.close()"/>');
    out.push('</div>');
    out.push('</body>');
    out.push('</html>');
    return out;
}
