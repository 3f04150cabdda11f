// Java classes and configuration files of a module. Every renderer takes the
// module document d and the page's version settings v:
//   v.mark          version written in the class comments
//   v.webPackage    package of the framework's action base classes
//   v.queryPackage  package of QueryCondition
//   v.springRef     "attribute" (ref="x") or "element" (<ref bean="x"/>)
//   v.versionLine   a comment line the configuration files start with, or ""

// The DAO and service interfaces have the same four methods.
function crudInterface(d, v, layer, what, suffix) {
    var L = large(d.modelName);
    var o = [];
    o.push("package " + d.pacname + "." + layer + ";");
    o.push("");
    o.push("import java.io.Serializable;");
    o.push("import java.util.List;");
    o.push("");
    o.push("import " + v.queryPackage + ".QueryCondition;");
    o.push("");
    o.push("import " + d.pacname + ".domain." + L + ";");
    o.push("");
    o = o.concat(classComment(d, what, v));
    o.push("public interface " + L + suffix + " {");
    o.push("");
    o.push("    " + L + " get(Serializable id);");
    o.push("");
    o.push("    void save(" + L + " entity);");
    o.push("");
    o.push("    void delete(Serializable id);");
    o.push("");
    o.push("    List findByCondition(QueryCondition condition);");
    o.push("}");
    return o;
}

function daoInterface(d, v) {
    return crudInterface(d, v, "dao", "数据访问接口", "DAO");
}

function serviceInterface(d, v) {
    return crudInterface(d, v, "service", "业务接口", "Service");
}

function daoImpl(d, v) {
    var L = large(d.modelName);
    var o = [];
    o.push("package " + d.pacname + ".dao.hibernateImpl;");
    o.push("");
    o.push("import java.io.Serializable;");
    o.push("import java.util.List;");
    o.push("");
    o.push("import org.springframework.orm.hibernate3.support.HibernateDaoSupport;");
    o.push("import " + v.queryPackage + ".QueryCondition;");
    o.push("");
    o.push("import " + d.pacname + ".dao." + L + "DAO;");
    o.push("import " + d.pacname + ".domain." + L + ";");
    o.push("");
    o = o.concat(classComment(d, "数据访问的Hibernate实现", v));
    o.push("public class " + L + "DAOImpl extends HibernateDaoSupport implements " + L + "DAO {");
    o.push("");
    o.push("    public " + L + " get(Serializable id) {");
    o.push("        return (" + L + ") getHibernateTemplate().get(" + L + ".class, id);");
    o.push("    }");
    o.push("");
    o.push("    public void save(" + L + " entity) {");
    o.push("        getHibernateTemplate().saveOrUpdate(entity);");
    o.push("    }");
    o.push("");
    o.push("    public void delete(Serializable id) {");
    o.push("        Object entity = get(id);");
    o.push("        if (entity != null) {");
    o.push("            getHibernateTemplate().delete(entity);");
    o.push("        }");
    o.push("    }");
    o.push("");
    o.push("    public List findByCondition(QueryCondition condition) {");
    o.push("        return getHibernateTemplate().find(condition.toHql(\"from " + L + " obj\"), condition.getValues());");
    o.push("    }");
    o.push("}");
    return o;
}

function serviceImpl(d, v) {
    var L = large(d.modelName);
    var dao = d.modelName + "DAO";
    var o = [];
    o.push("package " + d.pacname + ".service;");
    o.push("");
    o.push("import java.io.Serializable;");
    o.push("import java.util.List;");
    o.push("");
    o.push("import " + v.queryPackage + ".QueryCondition;");
    o.push("");
    o.push("import " + d.pacname + ".dao." + L + "DAO;");
    o.push("import " + d.pacname + ".domain." + L + ";");
    o.push("");
    o = o.concat(classComment(d, "业务实现", v));
    o.push("public class " + L + "ServiceImpl implements " + L + "Service {");
    o.push("");
    o.push("    private " + L + "DAO " + dao + ";");
    o.push("");
    o.push("    public void set" + large(dao) + "(" + L + "DAO " + dao + ") {");
    o.push("        this." + dao + " = " + dao + ";");
    o.push("    }");
    o.push("");
    o.push("    public " + L + " get(Serializable id) {");
    o.push("        return " + dao + ".get(id);");
    o.push("    }");
    o.push("");
    o.push("    public void save(" + L + " entity) {");
    o.push("        " + dao + ".save(entity);");
    o.push("    }");
    o.push("");
    o.push("    public void delete(Serializable id) {");
    o.push("        " + dao + ".delete(id);");
    o.push("    }");
    o.push("");
    o.push("    public List findByCondition(QueryCondition condition) {");
    o.push("        return " + dao + ".findByCondition(condition);");
    o.push("    }");
    o.push("}");
    return o;
}

// Where an associated field sits: the links from the module's entity and the
// property on the last linked entity. "dept.org.id" gives dept, org and id.
// The path comes with the field; without it a dotted name is the path, and a
// short name hangs on its owner ("id" of owner dept).
function linkPath(t) {
    var steps = String(t.path || t.name).split(".");
    var sub = steps.pop();
    if (!steps.length)
        steps = [t.className];
    return {steps: steps, sub: sub, path: steps.concat([sub]).join(".")};
}

// entity.getDept().getOrg() for the first n links.
function linkGetter(steps, n) {
    return "entity." + steps.slice(0, n).map(function (s) { return getter(s) + "()"; }).join(".");
}

// The form bean and the query condition bean: one String property per field.
function beanClass(d, v, className, what, names) {
    var o = [];
    o.push("package " + d.pacname + ".form;");
    o.push("");
    o.push("import org.apache.struts.action.ActionForm;");
    o.push("");
    o = o.concat(classComment(d, what, v));
    o.push("public class " + className + " extends ActionForm {");
    o.push("");
    o.push("    private static final long serialVersionUID = 1L;");
    names.forEach(function (n) {
        o.push("");
        o.push("    private String " + javaName(n) + ";");
    });
    names.forEach(function (n) {
        o.push("");
        o.push("    public String " + getter(n) + "() {");
        o.push("        return " + javaName(n) + ";");
        o.push("    }");
        o.push("");
        o.push("    public void " + setter(n) + "(String " + javaName(n) + ") {");
        o.push("        this." + javaName(n) + " = " + javaName(n) + ";");
        o.push("    }");
    });
    o.push("}");
    return o;
}

function formBean(d, v) {
    var L = large(d.modelName);
    var names = d.FormTypes.map(function (f) { return f.name; });
    return beanClass(d, v, L + "Form", "表单", names);
}

function conditionFormBean(d, v) {
    var L = large(d.modelName);
    var names = d.ConditionTypes.map(function (c) { return c.name; });
    return beanClass(d, v, L + "ConditionForm", "查询条件", names);
}

function deleteAction(d, v) {
    var L = large(d.modelName);
    var o = [];
    o.push("package " + d.pacname + ".action;");
    o.push("");
    o.push("import javax.servlet.http.HttpServletRequest;");
    o.push("import javax.servlet.http.HttpServletResponse;");
    o.push("");
    o.push("import org.apache.struts.action.ActionForm;");
    o.push("import org.apache.struts.action.ActionForward;");
    o.push("import org.apache.struts.action.ActionMapping;");
    o.push("import " + v.webPackage + ".BaseAction;");
    if (d.hasfj)
        o.push("import " + v.webPackage + ".upload.FileUploadUtil;");
    o.push("");
    o.push("import " + d.pacname + ".domain." + L + ";");
    o.push("import " + d.pacname + ".service." + L + "Service;");
    o.push("");
    o = o.concat(classComment(d, "删除", v));
    o.push("public class " + L + "DeleteAction extends BaseAction {");
    o.push("");
    o.push("    public ActionForward execute(ActionMapping mapping, ActionForm actionForm,");
    o.push("            HttpServletRequest request, HttpServletResponse response) throws Exception {");
    o.push("        " + L + "Service service = (" + L + "Service) getBean(\"" + d.modelName + "Service\");");
    o.push("        String[] ids = request.getParameterValues(\"ids\");");
    o.push("        if (ids != null) {");
    o.push("            for (int i = 0; i < ids.length; i++) {");
    if (d.hasfj) {
        o.push("                " + L + " entity = service.get(ids[i]);");
        o.push("                if (entity != null) {");
        o.push("                    String key = String.valueOf(entity." + getter(d.prototype) + "());");
        d.fjs.forEach(function (f) {
            o.push("                    FileUploadUtil.deleteFiles(request, \"" + javaString(f.qz) + "\", key, \"" +
                javaString(f.hz) + "\");");
        });
        o.push("                }");
    }
    o.push("                service.delete(ids[i]);");
    o.push("            }");
    o.push("        }");
    o.push("        return mapping.findForward(\"success\");");
    o.push("    }");
    o.push("}");
    return o;
}

function saveAction(d, v) {
    var L = large(d.modelName);
    var o = [];
    o.push("package " + d.pacname + ".action;");
    o.push("");
    var types = {};
    d.FormTypes.forEach(function (t) { if (t.type) types[t.type] = true; });
    var before = o.length;
    if (types["new Date"] || types["new Timestamp"])
        o.push("import java.text.ParseException;");
    if (types["new Date"] || types["new Timestamp"])
        o.push("import java.text.SimpleDateFormat;");
    if (types["new BigDecimal"])
        o.push("import java.math.BigDecimal;");
    if (types["new Timestamp"])
        o.push("import java.sql.Timestamp;");
    if (types["new Date"])
        o.push("import java.util.Date;");
    if (o.length > before)
        o.push("");
    o.push("import javax.servlet.http.HttpServletRequest;");
    o.push("import javax.servlet.http.HttpServletResponse;");
    o.push("");
    o.push("import org.apache.commons.beanutils.BeanUtils;");
    o.push("import org.apache.struts.action.ActionForm;");
    o.push("import org.apache.struts.action.ActionForward;");
    o.push("import org.apache.struts.action.ActionMapping;");
    o.push("import " + v.webPackage + ".BaseAction;");
    o.push("");
    o.push("import " + d.pacname + ".domain." + L + ";");
    o.push("import " + d.pacname + ".form." + L + "Form;");
    o.push("import " + d.pacname + ".service." + L + "Service;");
    // A field two links away belongs to the linked entity: saving this module
    // leaves it alone.
    var links = d.LinkTypes.filter(function (t) { return linkPath(t).steps.length == 1; });
    var seen = {};
    links.forEach(function (t) {
        if (!seen[t.pacName]) {
            seen[t.pacName] = true;
            o.push("import " + t.pacName + ";");
        }
    });
    o.push("");
    o = o.concat(classComment(d, "保存", v));
    o.push("public class " + L + "SaveAction extends BaseAction {");
    o.push("");
    o.push("    public ActionForward execute(ActionMapping mapping, ActionForm actionForm,");
    o.push("            HttpServletRequest request, HttpServletResponse response) throws Exception {");
    o.push("        " + L + "Form form = (" + L + "Form) actionForm;");
    o.push("        " + L + "Service service = (" + L + "Service) getBean(\"" + d.modelName + "Service\");");
    o.push("        String id = request.getParameter(\"" + d.prototype + "\");");
    if (d.assignedId) {
        // A typed key that no record holds yet is the key of a new record.
        o.push("        " + L + " entity = isEmpty(id) ? null : service.get(id);");
        o.push("        if (entity == null) {");
        o.push("            entity = new " + L + "();");
        o.push("            if (!isEmpty(id)) {");
        o.push("                BeanUtils.copyProperty(entity, \"" + javaString(d.prototype) + "\", id);");
        o.push("            }");
        o.push("        }");
    } else {
        o.push("        " + L + " entity = isEmpty(id) ? new " + L + "() : service.get(id);");
    }
    // The id chooses the record above; a stored record's id is never changed.
    d.FormTypes.filter(function (t) { return t.name !== d.prototype; }).forEach(function (t) {
        if (t.nottype) {
            o.push("        entity." + setter(t.name) + "(form." + getter(t.name) + "());");
        } else if (t.type == "new Date" || t.type == "new Timestamp") {
            o.push("        entity." + setter(t.name) + "(isEmpty(form." + getter(t.name) + "()) ? null : " +
                (t.type == "new Date" ? "toDate" : "toTimestamp") + "(form." + getter(t.name) + "()));");
        } else {
            o.push("        entity." + setter(t.name) + "(isEmpty(form." + getter(t.name) + "()) ? null : " +
                t.type + "(form." + getter(t.name) + "()));");
        }
    });
    // A link whose id is on the form is chosen by that id alone: another id
    // links another record, never rekeys the one linked before, and the
    // link's other fields only write onto a record that stays linked.
    var keyOf = {};
    links.forEach(function (t) {
        var link = linkPath(t).steps[0];
        if (t.key && !keyOf[link])
            keyOf[link] = t;
    });
    links.forEach(function (t) {
        var link = linkPath(t).steps[0];
        var value = "form." + getter(t.name) + "()";
        var linked = "entity." + getter(link) + "()";
        if (keyOf[link] === t) {
            var cls = shortName(t.pacName);
            var key = "\"" + javaString(linkPath(t).sub) + "\"";
            o.push("        if (isEmpty(" + value + ")) {");
            o.push("            entity." + setter(link) + "(null);");
            o.push("        } else if (" + linked + " == null || !" + value + ".equals(BeanUtils.getProperty(" + linked +
                ", " + key + "))) {");
            o.push("            " + cls + " link = new " + cls + "();");
            o.push("            BeanUtils.copyProperty(link, " + key + ", " + value + ");");
            o.push("            entity." + setter(link) + "(link);");
            var same = links.filter(function (f) { return f !== t && linkPath(f).steps[0] == link; });
            if (same.length)
                o.push("        } else {");
            same.forEach(function (f) {
                o.push("            if (!isEmpty(form." + getter(f.name) + "())) {");
                o.push("                BeanUtils.copyProperty(" + linked + ", \"" + javaString(linkPath(f).sub) +
                    "\", form." + getter(f.name) + "());");
                o.push("            }");
            });
            o.push("        }");
            return;
        }
        if (keyOf[link])
            return;
        o.push("        if (!isEmpty(" + value + ")) {");
        o.push("            if (" + linked + " == null) {");
        o.push("                entity." + setter(link) + "(new " + shortName(t.pacName) + "());");
        o.push("            }");
        o.push("            BeanUtils.copyProperty(" + linked + ", \"" + javaString(linkPath(t).sub) +
            "\", " + value + ");");
        o.push("        } else {");
        o.push("            entity." + setter(link) + "(null);");
        o.push("        }");
    });
    o.push("        service.save(entity);");
    if (d.mobile) {
        o.push("        if (\"mobile\".equals(request.getParameter(\"client\"))) {");
        o.push("            writeJson(response, \"{\\\"success\\\":true,\\\"id\\\":\\\"\" + entity." + getter(d.prototype) + "() + \"\\\"}\");");
        o.push("            return null;");
        o.push("        }");
    }
    o.push("        return mapping.findForward(\"success\");");
    o.push("    }");
    o.push("");
    o.push("    private static boolean isEmpty(String s) {");
    o.push("        return s == null || s.trim().length() == 0;");
    o.push("    }");
    if (types["new Date"]) {
        o.push("");
        o.push("    private static Date toDate(String s) throws ParseException {");
        o.push("        return new SimpleDateFormat(\"yyyy-MM-dd\").parse(s.trim());");
        o.push("    }");
    }
    if (types["new Timestamp"]) {
        o.push("");
        o.push("    private static Timestamp toTimestamp(String s) throws ParseException {");
        o.push("        return new Timestamp(new SimpleDateFormat(\"yyyy-MM-dd HH:mm:ss\").parse(s.trim()).getTime());");
        o.push("    }");
    }
    o.push("}");
    return o;
}

function showAction(d, v) {
    var L = large(d.modelName);
    var o = [];
    o.push("package " + d.pacname + ".action;");
    o.push("");
    // The form fields and query conditions whose value lists the form and
    // list pages read, the view fields whose labels the view page reads.
    var fetched = d.FetchTypes || [];
    var conditionFetched = d.ConditionFetchTypes || [];
    var labelled = (d.ViewFetchTypes || []).filter(function (f) { return f.service || f.diccode !== undefined; });
    var listed = fetched.concat(conditionFetched);
    var fromEntity = listed.concat(labelled).some(function (f) { return f.service; });
    var fromPairs = listed.some(function (f) { return f.StringArr; });
    if (fromEntity || fromPairs)
        o.push("import java.util.ArrayList;");
    o.push("import java.util.List;");
    o.push("");
    o.push("import javax.servlet.http.HttpServletRequest;");
    o.push("import javax.servlet.http.HttpServletResponse;");
    o.push("");
    o.push("import org.apache.commons.beanutils.BeanUtils;");
    o.push("import org.apache.struts.action.ActionForm;");
    o.push("import org.apache.struts.action.ActionForward;");
    o.push("import org.apache.struts.action.ActionMapping;");
    if (fromEntity || fromPairs || labelled.length)
        o.push("import org.apache.struts.util.LabelValueBean;");
    o.push("import " + v.webPackage + ".BaseDispatchAction;");
    o.push("import " + v.queryPackage + ".QueryCondition;");
    o.push("");
    o.push("import " + d.pacname + ".domain." + L + ";");
    if (d.condition)
        o.push("import " + d.pacname + ".form." + L + "ConditionForm;");
    o.push("import " + d.pacname + ".form." + L + "Form;");
    o.push("import " + d.pacname + ".service." + L + "Service;");
    o.push("");
    o = o.concat(classComment(d, "显示", v));
    o.push("public class " + L + "ShowAction extends BaseDispatchAction {");
    o.push("");
    o.push("    private " + L + "Service getService() {");
    o.push("        return (" + L + "Service) getBean(\"" + d.modelName + "Service\");");
    o.push("    }");
    o.push("");
    o.push("    private QueryCondition buildCondition(ActionForm actionForm) {");
    o.push("        QueryCondition query = new QueryCondition();");
    if (d.condition) {
        o.push("        " + L + "ConditionForm condition = (" + L + "ConditionForm) actionForm;");
        d.ConditionTypes.forEach(function (c) {
            o.push("        query.add(\"" + javaString(c.dataname) + "\", \"" + javaString(c.eq) + "\", condition." +
                getter(c.name) + "());");
        });
    }
    o.push("        return query;");
    o.push("    }");
    o.push("");
    var method = d.showAsTree == "true" ? "showTree" : "showList";
    o.push("    public ActionForward " + method + "(ActionMapping mapping, ActionForm actionForm,");
    o.push("            HttpServletRequest request, HttpServletResponse response) throws Exception {");
    if (conditionFetched.length)
        o.push("        storeConditionLists(request);");
    o.push("        List list = getService().findByCondition(buildCondition(actionForm));");
    o.push("        request.setAttribute(\"list\", list);");
    o.push("        return mapping.findForward(\"list\");");
    o.push("    }");
    if (d.showAsTree == "true") {
        o.push("");
        o.push("    public ActionForward showList(ActionMapping mapping, ActionForm actionForm,");
        o.push("            HttpServletRequest request, HttpServletResponse response) throws Exception {");
        o.push("        return showTree(mapping, actionForm, request, response);");
        o.push("    }");
    }
    ["showForm", "showView"].forEach(function (m) {
        o.push("");
        o.push("    public ActionForward " + m + "(ActionMapping mapping, ActionForm actionForm,");
        o.push("            HttpServletRequest request, HttpServletResponse response) throws Exception {");
        o.push("        " + L + "Form form = (" + L + "Form) actionForm;");
        if (m == "showForm" && fetched.length)
            o.push("        storeValueLists(request);");
        o.push("        String id = request.getParameter(\"" + d.prototype + "\");");
        o.push("        if (id != null && id.length() > 0) {");
        o.push("            " + L + " entity = getService().get(id);");
        o.push("            request.setAttribute(\"" + javaString(d.prototype) + "\", id);");
        // The view page shows the entity itself, linked fields included.
        if (m == "showView")
            o.push("            request.setAttribute(\"" + d.modelName + "\", entity);");
        if (m == "showView" && labelled.length)
            o.push("            storeLabels(request, entity);");
        d.FormTypes.forEach(function (t) {
            o.push("            form." + setter(t.name) + "(BeanUtils.getProperty(entity, \"" + javaString(t.name) + "\"));");
        });
        d.LinkTypes.forEach(function (t) {
            var link = linkPath(t);
            var guards = link.steps.map(function (s, i) { return linkGetter(link.steps, i + 1) + " != null"; });
            o.push("            if (" + guards.join(" && ") + ") {");
            o.push("                form." + setter(t.name) + "(BeanUtils.getProperty(entity, \"" + javaString(link.path) +
                "\"));");
            o.push("            }");
        });
        o.push("        }");
        o.push("        return mapping.findForward(\"" + (m == "showForm" ? "form" : "view") + "\");");
        o.push("    }");
    });
    if (d.mobile) {
        o.push("");
        o.push("    public ActionForward mobileList(ActionMapping mapping, ActionForm actionForm,");
        o.push("            HttpServletRequest request, HttpServletResponse response) throws Exception {");
        o.push("        List list = getService().findByCondition(buildCondition(actionForm));");
        o.push("        StringBuffer json = new StringBuffer(\"[\");");
        o.push("        for (int i = 0; i < list.size(); i++) {");
        o.push("            " + L + " entity = (" + L + ") list.get(i);");
        o.push("            if (i > 0) {");
        o.push("                json.append(\",\");");
        o.push("            }");
        o.push("            json.append(\"{\\\"id\\\":\\\"\").append(jsonText(BeanUtils.getProperty(entity, \"" + javaString(d.mobileId) + "\")))");
        o.push("                .append(\"\\\",\\\"title\\\":\\\"\").append(jsonText(BeanUtils.getProperty(entity, \"" +
            javaString(d.mobileTitle) + "\")))");
        o.push("                .append(\"\\\"}\");");
        o.push("        }");
        o.push("        json.append(\"]\");");
        o.push("        writeJson(response, json.toString());");
        o.push("        return null;");
        o.push("    }");
    }
    if (fetched.length)
        o = o.concat(valueLists("storeValueLists", fetched));
    if (conditionFetched.length)
        o = o.concat(valueLists("storeConditionLists", conditionFetched));
    if (labelled.length)
        o = o.concat(viewLabels(L, labelled));
    if (fromEntity)
        o = o.concat(entityOptions());
    if (fromPairs)
        o = o.concat(pairOptions());
    if (labelled.length)
        o = o.concat(labelOf());
    o.push("}");
    return o;
}

// The show action's method that stores, for each fetched form field or query
// condition, its value list as label/value beans under the name the form or
// list page reads ("dept_idList"): an entity's records through its service
// bean, the static pairs, or a data dictionary's entries from the framework.
function valueLists(method, fetched) {
    var o = [];
    o.push("");
    o.push("    private void " + method + "(HttpServletRequest request) throws Exception {");
    fetched.forEach(function (f) {
        var list = "\"" + javaString(javaName(f.name) + "List") + "\"";
        var options = valueOptions(f);
        if (options)
            o.push("        request.setAttribute(" + list + ", " + options + ");");
        // an entity without a service bean has no list to store
    });
    o.push("    }");
    return o;
}

// The expression of a fetched row's value list, or "" when it has none.
function valueOptions(f) {
    if (f.StringArr) {
        var pairs = [];
        f.StringArr.forEach(function (p) {
            pairs.push("\"" + javaString(p.key) + "\"", "\"" + javaString(p.value) + "\"");
        });
        return "pairOptions(new String[] {" + pairs.join(", ") + "})";
    }
    if (f.diccode !== undefined)
        return "getDictionary(\"" + javaString(f.diccode) + "\")";
    if (f.service)
        return "entityOptions(\"" + javaString(f.service) + "\", \"" + javaString(f.keyField) + "\", \"" +
            javaString(f.valueField) + "\")";
    return "";
}

// The show action's part that stores, for the shown record, the label of each
// view field fetched from an entity or a dictionary under the name the view
// page reads ("dept_idLabel"). A field behind an empty link has no value to
// label; the view page shows static pairs itself.
function viewLabels(L, labelled) {
    var o = [];
    o.push("");
    o.push("    private void storeLabels(HttpServletRequest request, " + L + " entity) throws Exception {");
    labelled.forEach(function (f) {
        var options = valueOptions(f);
        if (!options)
            return; // an entity without a service bean
        var steps = String(f.name).split(".");
        steps.pop();
        var guards = steps.map(function (s, i) { return linkGetter(steps, i + 1) + " != null"; });
        var indent = guards.length ? "            " : "        ";
        if (guards.length)
            o.push("        if (" + guards.join(" && ") + ") {");
        o.push(indent + "request.setAttribute(\"" + javaString(javaName(f.name) + "Label") + "\", labelOf(" + options +
            ", BeanUtils.getProperty(entity, \"" + javaString(f.name) + "\")));");
        if (guards.length)
            o.push("        }");
    });
    o.push("    }");
    return o;
}

function entityOptions() {
    var o = [];
    o.push("");
    o.push("    // Every record of the service's entity; any service bean with findByCondition will do.");
    o.push("    private List entityOptions(String bean, String value, String label) throws Exception {");
    o.push("        Object service = getBean(bean);");
    o.push("        List records = (List) service.getClass().getMethod(\"findByCondition\", new Class[] {QueryCondition.class})");
    o.push("                .invoke(service, new Object[] {new QueryCondition()});");
    o.push("        List options = new ArrayList();");
    o.push("        for (int i = 0; i < records.size(); i++) {");
    o.push("            Object record = records.get(i);");
    o.push("            options.add(new LabelValueBean(BeanUtils.getProperty(record, label), BeanUtils.getProperty(record, value)));");
    o.push("        }");
    o.push("        return options;");
    o.push("    }");
    return o;
}

function pairOptions() {
    var o = [];
    o.push("");
    o.push("    // Value, label, value, label ...");
    o.push("    private static List pairOptions(String[] pairs) {");
    o.push("        List options = new ArrayList();");
    o.push("        for (int i = 0; i + 1 < pairs.length; i += 2) {");
    o.push("            options.add(new LabelValueBean(pairs[i + 1], pairs[i]));");
    o.push("        }");
    o.push("        return options;");
    o.push("    }");
    return o;
}

function labelOf() {
    var o = [];
    o.push("");
    o.push("    // The label of a value among label/value beans; none for an unknown value.");
    o.push("    private static String labelOf(List options, String value) {");
    o.push("        for (int i = 0; value != null && i < options.size(); i++) {");
    o.push("            LabelValueBean option = (LabelValueBean) options.get(i);");
    o.push("            if (value.equals(option.getValue())) {");
    o.push("                return option.getLabel();");
    o.push("            }");
    o.push("        }");
    o.push("        return null;");
    o.push("    }");
    return o;
}

// A bean reference property in the version's style.
function springProperty(name, ref, v) {
    if (v.springRef === "element")
        return "<property name=\"" + name + "\"><ref bean=\"" + ref + "\"/></property>";
    return "<property name=\"" + name + "\" ref=\"" + ref + "\"/>";
}

function springConfig(d, v) {
    var L = large(d.modelName);
    var o = [];
    o.push("<?xml version=\"1.0\" encoding=\"GBK\"?>");
    o.push("<!DOCTYPE beans PUBLIC \"-//SPRING//DTD BEAN//EN\" \"http://www.springframework.org/dtd/spring-beans.dtd\">");
    if (v.versionLine)
        o.push(v.versionLine);
    o.push("<beans>");
    o.push("    <bean id=\"" + d.modelName + "DAO\" class=\"" + d.pacname + ".dao.hibernateImpl." + L + "DAOImpl\">");
    o.push("        " + springProperty("sessionFactory", "sessionFactory", v));
    o.push("    </bean>");
    o.push("    <bean id=\"" + d.modelName + "Service\" parent=\"baseTxService\">");
    o.push("        <property name=\"target\">");
    o.push("            <bean class=\"" + d.pacname + ".service." + L + "ServiceImpl\">");
    o.push("                " + springProperty(d.modelName + "DAO", d.modelName + "DAO", v));
    o.push("            </bean>");
    o.push("        </property>");
    o.push("    </bean>");
    o.push("</beans>");
    return o;
}

function strutsConfig(d, v) {
    var L = large(d.modelName);
    var N = d.modelName;
    var action = d.pacname + ".action." + L;
    var list = "/" + N + "LoadAction.do?action=showList";
    var o = [];
    o.push("<?xml version=\"1.0\" encoding=\"GBK\"?>");
    o.push("<!DOCTYPE struts-config PUBLIC \"-//Apache Software Foundation//DTD Struts Configuration 1.2//EN\" \"http://struts.apache.org/dtds/struts-config_1_2.dtd\">");
    o.push(v.versionLine);
    o.push("<struts-config>");
    o.push("    <form-beans>");
    o.push("        <form-bean name=\"" + N + "Form\" type=\"" + d.pacname + ".form." + L + "Form\"/>");
    if (d.condition)
        o.push("        <form-bean name=\"" + N + "ConditionForm\" type=\"" + d.pacname + ".form." + L + "ConditionForm\"/>");
    o.push("    </form-beans>");
    o.push("    <action-mappings>");
    o.push("        <action path=\"/" + N + "LoadAction\" type=\"" + action + "ShowAction\" parameter=\"action\"" +
        (d.condition ? " name=\"" + N + "ConditionForm\" scope=\"request\" validate=\"false\"" : "") + ">");
    o.push("            <forward name=\"list\" path=\"/pages/" + N + "/" + N + "list.jsp\"/>");
    o.push("        </action>");
    o.push("        <action path=\"/" + N + "ShowAction\" type=\"" + action + "ShowAction\" parameter=\"action\" name=\"" + N + "Form\" scope=\"request\" validate=\"false\">");
    o.push("            <forward name=\"form\" path=\"/pages/" + N + "/" + N + "form.jsp\"/>");
    o.push("            <forward name=\"view\" path=\"/pages/" + N + "/" + N + "view.jsp\"/>");
    o.push("        </action>");
    o.push("        <action path=\"/" + N + "SaveAction\" type=\"" + action + "SaveAction\" name=\"" + N + "Form\" scope=\"request\" validate=\"false\">");
    o.push("            <forward name=\"success\" path=\"" + list + "\" redirect=\"true\"/>");
    o.push("        </action>");
    o.push("        <action path=\"/" + N + "DeleteAction\" type=\"" + action + "DeleteAction\">");
    o.push("            <forward name=\"success\" path=\"" + list + "\" redirect=\"true\"/>");
    o.push("        </action>");
    o.push("    </action-mappings>");
    o.push("</struts-config>");
    // Blank lines are dropped.
    return o.filter(function (l) { return l !== ""; });
}
