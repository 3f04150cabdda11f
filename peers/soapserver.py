#!/usr/bin/env python3
"""A SOAP 1.1 document/literal server on loopback standing in for the
framework's ApplicationServer and ResourceServer services.

Serves the two WSDL documents and the operations over an in-memory store.
Requests are checked strictly: content type, SOAPAction, the namespaces and
names of every element; a request that does not match gets a SOAP fault.
Prints "PORT <n>" once it listens; with --certfile and --keyfile it serves
https. Test controls below /control/:
  reset, calls (JSON list of the calls received, with the answers given),
  store (JSON), mode?set=<m>
  where m is one of: none fault http500 garbage slow deep nowsdl noport,
  trickle (the answer sent steadily over 8 s), tricklewsdl (the same for the WSDL);
  variants?set=<v>,... where v is one of: unqualified (schemas without
  qualified local elements), items (array items named "item"), action (a
  soapAction per operation), path (the endpoint at /soap/v2/<service>).
"""
import argparse
import http.server
import json
import re
import ssl
import sys
import threading
import time
import urllib.parse
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

ENV = "http://schemas.xmlsoap.org/soap/envelope/"
XSI = "http://www.w3.org/2001/XMLSchema-instance"
XSD = "http://www.w3.org/2001/XMLSchema"

# Properties in declaration order; s string, i int, b boolean, a any.
TYPES = {
    "entry": "key:a value:a",
    "entry2": "key:a value:b",
    "ConditionBlock": "HQL:s map:anyType2anyTypeMap selects:ArrayOfString",
    "Resources": "application_:Application_ bigico:s commonmenus:ArrayOfCommonmenus display:i displayAppId:s displayPId:s ico:s isvalidation:s largeico:s menutype:i mobileico:s mobileurl:s orderno:i prompt:s remark:s resourcecode:s resourcees:ArrayOfResources resourceid:s resourcename:s resourcesp:Resources resourceurl:s rolesresourceses:ArrayOfRolesresources selfclick:s simplyname:s tabname:s target:i",
    "Rolesresources": "resourceroleid:s resources:Resources ssoroles:Ssoroles",
    "Ssoroles": "isvalidation:i remark:s rolecode:s roleid:s rolename:s rolesapp:ArrayOfRolesapp rolesresourceses:ArrayOfRolesresources usersroleses:ArrayOfUsersroles",
    "Usersroles": "ssoroles:Ssoroles ssousers:Ssousers userroleid:s",
    "Ssousers": "android:s apple:s boxmenus:ArrayOfBoxmenus commonmenus:ArrayOfCommonmenus desk:s deskType:s employee:Employee facestyle:s issingel:i isvalidation:i password:s tokens:ArrayOfTokens userid:s username:s usersroleses:ArrayOfUsersroles",
    "Boxmenus": "bid:s menuname:s menuurl:s ssousers:Ssousers",
    "Blob": "binaryStream:InputStream",
    "Application_": "androidkey:s androidkf:s appcode:s appid:s appindex:s applekey:s applekf:s appname:s apptitle:s appurl:s appurlw:s bigico:s ico:s largeico:s orderno:i remark:s resources:ArrayOfResources rolesapp:ArrayOfRolesapp simplyname:s timeenable:s timer:s times:s tokens:ArrayOfTokens unmobiles:ArrayOfUnmobile",
    "Employee": "account:s accounttype:s association:s birthday:s blood:s cardid:s dutydate:s education:s educationhistory:ArrayOfEducationhistory email:s emailPassword:s employeecode:s employeeid:s employeename:s hasPen:b hasPhoto:b identity:s identityplace:s isvalidation:i mainplace:s marry:s mobile:s nation:s national:s nowworkbegin:s nowworkend:s orderno:i origin:s otherprofessional:s otherprofessionalid:s otherprofessionalidtime:s outlook:s pen:Blob phone:s photo:Blob posts:Posts professional:s professionallife:s professionaltype:s remark:s reportscores:s sex:i ssouserses:ArrayOfSsousers title:s titleid:s traintime:s unmobiles:ArrayOfUnmobile userCount:i workhistory:ArrayOfWorkhistory workstarttime:s worktime:s worktype:s",
    "Deptment": "areaid:s deptcode:s deptid:s deptman:s deptmanid:s deptment:Deptment deptments:ArrayOfDeptment deptname:s isvalidation:i orderno:i organ:Organ postses:ArrayOfPosts remark:s",
    "Posts": "deptment:Deptment employees:ArrayOfDeptment isvalidation:i orderno:i postcode:s postid:s postname:s posts:Posts postses:ArrayOfPosts remark:s",
    "Organ": "address:s areaid:s deptments:ArrayOfDeptment fax:s isvalidation:i organalias:s organcode:s organid:s organman:s organmanid:s organname:s organs:ArrayOfOrgan porgan:Organ postcode:s remark:s telephone:s",
    "Workhistory": "begintime:s dept:s deptid:s employee:Employee endtime:s hid:s organid:s organname:s post:s postid:s remark:s",
    "Unmobile": "application_:Application_ employee:Employee udate:s unid:s",
    "Rolesapp": "application_:Application_ rolesappid:s ssoroles:Ssoroles",
    "Tokens": "application_:Application_ ssousers:Ssousers tid:s token:s tokentype:s",
    "Educationhistory": "certificate:s education:s edutype:s eid:s employee:Employee graduation:s professional:s schoolname:s",
    "Commonmenus": "cid:s resources:Resources ssousers:Ssousers",
    "InputStream": "",}

XML_NAMES = {"entry2": "entry", "Application_": "Application"}
PROP_NAMES = {"application_": "application"}  # in Resources, Unmobile, Rolesapp, Tokens

# Namespace suffixes before the domain; None: the service's own.
TYPE_NS = {
    "entry": None, "entry2": None, "anyType2anyTypeMap": None, "anyType2booleanMap": None,
    "ArrayOfString": None,
    "ConditionBlock": "persistence.brudel",
    "Resources": "domain.resource.brudel",
    "Application_": "domain.application.brudel",
    "Rolesresources": "domain.rolesresource.brudel",
    "Ssoroles": "domain.ssoroles.brudel",
    "Usersroles": "domain.usersroles.brudel",
    "Ssousers": "domain.ssouser.brudel",
    "Boxmenus": "domain.boxmenus.imenus.brudel",
    "Commonmenus": "domain.commonmenus.imenus.brudel",
    "Employee": "domain.employee.brudel",
    "Deptment": "domain.dept.brudel",
    "Posts": "domain.post.brudel",
    "Organ": "domain.organ.brudel",
    "Workhistory": "domain.workhistory.brudel",
    "Educationhistory": "domain.educationhistory.brudel",
    "Unmobile": "domain.mobile.message.brudel",
    "Rolesapp": "domain.rolesapp.brudel",
    "Tokens": "domain.token.message.brudel",
    "Blob": "http://sql.java",
    "InputStream": "http://io.java",
}
ARRAYS = {"anyType2anyTypeMap": "entry", "anyType2booleanMap": "entry2", "ArrayOfString": "string"}
for _t in TYPES:
    if _t not in ("entry", "entry2", "ConditionBlock", "Ssoroles", "Employee", "Blob", "InputStream"):
        ARRAYS["ArrayOf" + XML_NAMES.get(_t, _t)] = _t

SERVICES = {
    "ResourceServer": ("resource.server.brudel", [
        ("queryHql", ["s"], "ArrayOfResources"),
        ("findObjectBykey", ["s"], "Resources"),
        ("delete", ["s"], None),
        ("getAll", [], "ArrayOfResources"),
        ("findObjectsByCondition", ["ConditionBlock", "anyType2booleanMap"], "ArrayOfResources"),
        ("add", ["Resources"], None),
        ("add1", ["s", "s", "s", "s", "s"], None),
    ]),
    "ApplicationServer": ("application.server.brudel", [
        ("findObjectBykey", ["s"], "Application_"),
        ("getAll", [], "ArrayOfApplication"),
        ("findObjectsByCondition", ["ConditionBlock", "anyType2booleanMap"], "ArrayOfApplication"),
    ]),
}

DOMAIN = "example.org"
PORT = 0
SCHEME = "http"
LOCK = threading.Lock()
STATE = {}


def props(t):
    out = []
    for item in TYPES[t].split():
        name, kind = item.split(":")
        out.append((name, PROP_NAMES.get(name, name) if t in ("Resources", "Unmobile", "Rolesapp", "Tokens") else name, kind))
    return out


def ns_of(t, service):
    suffix = TYPE_NS.get(t)
    if t in ARRAYS and t not in TYPE_NS:
        suffix = TYPE_NS.get(ARRAYS[t])
    if suffix is None:
        suffix = SERVICES[service][0]
    if suffix.startswith("http://"):
        return suffix
    return "http://%s.%s" % (suffix, DOMAIN)


def reset():
    STATE.clear()
    STATE.update({
        "mode": "none",
        "variants": set(),
        "calls": [],
        "next": 3,
        "apps": [
            {"appid": "app1", "appname": "oa", "apptitle": "办公系统", "orderno": "1"},
            {"appid": "o'neil", "appname": "crm", "apptitle": "客户管理"},
            {"appid": "app3", "appname": "empty", "apptitle": "空系统"},
        ],
        "resources": [
            {"resourceid": "r1", "resourcename": "通知公告", "resourceurl": "/a.do", "appid": "app1", "parent": ""},
            {"resourceid": "r2", "resourcename": "人事", "resourceurl": "/b.do", "appid": "app1", "parent": "r1"},
            {"resourceid": "q1", "resourcename": "客户", "resourceurl": "/c.do", "appid": "o'neil", "parent": ""},
        ],
    })


class Fault(Exception):
    pass


def q(ns, name):
    return "{%s}%s" % (ns, name) if ns else name


SIMPLE = {"s": "xsd:string", "i": "xsd:int", "b": "xsd:boolean", "a": "xsd:anyType"}
NOT_NILLABLE = {("entry", "key"), ("entry", "value"), ("entry2", "key"), ("entry2", "value"),
                ("Employee", "hasPen"), ("Employee", "hasPhoto"), ("Employee", "userCount")}


def xml_name(t):
    return XML_NAMES.get(t, t)


def variant(name):
    return name in STATE["variants"]


def local(ns):
    """The namespace of a local element: none in an unqualified schema."""
    return "" if variant("unqualified") else ns


def item_name(array):
    item = ARRAYS[array]
    if variant("items"):
        return "item"
    return "string" if item == "string" else xml_name(item)


def soap_action(service, operation):
    return "urn:%s:%s" % (service, operation) if variant("action") else ""


def endpoint_path(service):
    return ("/soap/v2/" if variant("path") else "/services/") + service


def wsdl(service):
    sns = ns_of("entry", service)
    schemas, imports, prefixes = {}, {}, {}

    def prefix(ns):
        return prefixes.setdefault(ns, "ns%d" % len(prefixes))

    def add(ns, text):
        schemas.setdefault(ns, []).append(text)
        imports.setdefault(ns, set())

    def ref(frm, kind):
        """The QName of a type, seen from the schema of namespace frm."""
        if kind in SIMPLE:
            return SIMPLE[kind]
        ns = ns_of(kind, service)
        if ns != frm:
            imports.setdefault(frm, set()).add(ns)
        return "%s:%s" % (prefix(ns), xml_name(kind))

    def prop(frm, t, name, xml, kind):
        nillable = "" if (t, name) in NOT_NILLABLE else ' nillable="true"'
        return '<xsd:element name="%s" type="%s" minOccurs="0"%s/>' % (xml, ref(frm, kind), nillable)

    ops = SERVICES[service][1]
    for name, params, result in ops:
        seq = "".join('<xsd:element name="in%d" type="%s" nillable="true" minOccurs="1" maxOccurs="1"/>'
                      % (i, ref(sns, p)) for i, p in enumerate(params))
        add(sns, '<xsd:element name="%s"><xsd:complexType><xsd:sequence>%s</xsd:sequence></xsd:complexType></xsd:element>' % (name, seq))
        out = ""
        if result:
            out = '<xsd:element name="out" type="%s" nillable="true" minOccurs="1" maxOccurs="1"/>' % ref(sns, result)
        add(sns, '<xsd:element name="%sResponse"><xsd:complexType><xsd:sequence>%s</xsd:sequence></xsd:complexType></xsd:element>' % (name, out))
    for t in TYPES:
        if t in ("entry", "entry2"):
            continue  # both are "entry": declared inside their maps
        ns = ns_of(t, service)
        seq = "".join(prop(ns, t, n, x, k) for n, x, k in props(t))
        add(ns, '<xsd:complexType name="%s"><xsd:sequence>%s</xsd:sequence></xsd:complexType>' % (xml_name(t), seq))
    for a, item in ARRAYS.items():
        if a == "ArrayOfApplication" and service != "ApplicationServer":
            continue
        ns = ns_of(a, service)
        if item in ("entry", "entry2"):
            inner = "".join(prop(ns, item, n, x, k) for n, x, k in props(item))
            element = ('<xsd:element name="%s" minOccurs="0" maxOccurs="unbounded"><xsd:complexType><xsd:sequence>%s'
                       '</xsd:sequence></xsd:complexType></xsd:element>' % (item_name(a), inner))
        else:
            element = ('<xsd:element name="%s" type="%s" minOccurs="0" maxOccurs="unbounded" nillable="true"/>'
                       % (item_name(a), ref(ns, "s" if item == "string" else item)))
        add(ns, '<xsd:complexType name="%s"><xsd:sequence>%s</xsd:sequence></xsd:complexType>' % (a, element))
    declarations = "".join(' xmlns:%s="%s"' % (p, ns) for ns, p in sorted(prefixes.items(), key=lambda x: x[1]))
    form = "unqualified" if variant("unqualified") else "qualified"
    types = "".join('<xsd:schema xmlns:xsd="%s"%s targetNamespace="%s" elementFormDefault="%s">%s%s</xsd:schema>'
                    % (XSD, declarations, ns, form,
                       "".join('<xsd:import namespace="%s"/>' % i for i in sorted(imports[ns])), "".join(parts))
                    for ns, parts in schemas.items())
    messages = "".join('<wsdl:message name="%sRequest"><wsdl:part name="parameters" element="tns:%s"/></wsdl:message>'
                       '<wsdl:message name="%sResponse"><wsdl:part name="parameters" element="tns:%sResponse"/></wsdl:message>'
                       % (n, n, n, n) for n, _, _ in ops)
    porttype = "".join('<wsdl:operation name="%s"><wsdl:input message="tns:%sRequest"/><wsdl:output message="tns:%sResponse"/></wsdl:operation>'
                       % (n, n, n) for n, _, _ in ops)
    binding = "".join('<wsdl:operation name="%s"><wsdlsoap:operation soapAction="%s"/><wsdl:input><wsdlsoap:body use="literal"/></wsdl:input>'
                      '<wsdl:output><wsdlsoap:body use="literal"/></wsdl:output></wsdl:operation>'
                      % (n, soap_action(service, n)) for n, _, _ in ops)
    port = service + ("HttpPort" if STATE["mode"] != "noport" else "SoapPort")
    return ('<?xml version="1.0" encoding="UTF-8"?>'
            '<wsdl:definitions xmlns:wsdl="http://schemas.xmlsoap.org/wsdl/" xmlns:wsdlsoap="http://schemas.xmlsoap.org/wsdl/soap/" '
            'xmlns:tns="%s" targetNamespace="%s"><wsdl:types>%s</wsdl:types>%s'
            '<wsdl:portType name="%sPortType">%s</wsdl:portType>'
            '<wsdl:binding name="%sHttpBinding" type="tns:%sPortType"><wsdlsoap:binding style="document" transport="http://schemas.xmlsoap.org/soap/http"/>%s</wsdl:binding>'
            '<wsdl:service name="%s"><wsdl:port name="%s" binding="tns:%sHttpBinding"><wsdlsoap:address location="%s://127.0.0.1:%d%s"/></wsdl:port></wsdl:service>'
            '</wsdl:definitions>' % (sns, sns, types, messages, service, porttype, service, service, binding,
                                     service, port, service, SCHEME, PORT, endpoint_path(service)))


# ---- reading requests (strict) ----

def children(e):
    return list(e)


def is_nil(e):
    return e.get(q(XSI, "nil")) in ("true", "1")


def read_value(e, kind, service, where):
    """Reads an element of the given kind, checking every nested name."""
    if is_nil(e):
        return None
    if kind == "s":
        if len(e):
            raise Fault("%s: text expected" % where)
        return e.text or ""
    if kind == "i":
        return int(e.text or "")
    if kind == "b":
        if e.text not in ("true", "false"):
            raise Fault("%s: boolean expected" % where)
        return e.text == "true"
    if kind == "a":
        return {"type": e.get(q(XSI, "type"), ""), "text": e.text or ""}
    if kind in ARRAYS:
        item = ARRAYS[kind]
        ns = local(ns_of(kind, service))
        name = item_name(kind)
        out = []
        for c in children(e):
            if c.tag != q(ns, name):
                raise Fault("%s: array item %s unexpected, %s wanted" % (where, c.tag, q(ns, name)))
            out.append(read_value(c, "s" if item == "string" else item, service, where + "/" + name))
        return out
    if kind in TYPES:
        ns = local(ns_of(kind, service))
        allowed = {q(ns, x): (p, k) for p, x, k in props(kind)}
        order = [q(ns, x) for _, x, _ in props(kind)]
        rec, last = {}, -1
        for c in children(e):
            if c.tag not in allowed:
                raise Fault("%s: element %s is not a property of %s" % (where, c.tag, kind))
            if order.index(c.tag) <= last:
                raise Fault("%s: %s out of order" % (where, c.tag))
            last = order.index(c.tag)
            p, k = allowed[c.tag]
            rec[p] = read_value(c, k, service, where + "/" + p)
        return rec
    raise Fault("unknown kind " + kind)


def parse_request(service, body):
    try:
        root = ET.fromstring(body)
    except ET.ParseError as e:
        raise Fault("unreadable request: %s" % e)
    if root.tag != q(ENV, "Envelope"):
        raise Fault("not a SOAP 1.1 envelope: " + root.tag)
    bodies = [c for c in root if c.tag == q(ENV, "Body")]
    if len(bodies) != 1 or len(bodies[0]) != 1:
        raise Fault("one Body with one element expected")
    op = bodies[0][0]
    sns = ns_of("entry", service)
    ops = {n: (p, r) for n, p, r in SERVICES[service][1]}
    name = op.tag[len(sns) + 2:] if op.tag.startswith("{%s}" % sns) else None
    if name not in ops:
        raise Fault("unknown operation " + op.tag)
    params, result = ops[name]
    got = children(op)
    if [c.tag for c in got] != [q(local(sns), "in%d" % i) for i in range(len(params))]:
        raise Fault("%s: parameters %s" % (name, [c.tag for c in got]))
    values = [read_value(c, k, service, "in%d" % i) for i, (c, k) in enumerate(zip(got, params))]
    return name, values, result


# ---- writing answers ----

def write_value(v, kind, service, name, ns):
    """One element in namespace ns holding v as the given kind."""
    if v is None:
        return '<%s xmlns="%s" xsi:nil="true"/>' % (name, ns)
    if kind in ("s", "i", "b", "a"):
        if kind == "b":
            v = "true" if v else "false"
        inner = escape(str(v))
    elif kind in ARRAYS:
        item = ARRAYS[kind]
        ins = local(ns_of(kind, service))
        inner = "".join(write_value(x, "s" if item == "string" else item, service, item_name(kind), ins) for x in v)
    else:
        tns = local(ns_of(kind, service))
        inner = "".join(write_value(v[p], k, service, x, tns) for p, x, k in props(kind) if p in v)
    return '<%s xmlns="%s">%s</%s>' % (name, ns, inner, name)


def app_record(a):
    rec = {k: v for k, v in a.items()}
    if "orderno" in rec:
        rec["orderno"] = int(rec["orderno"])
    return rec


def resource_record(r):
    rec = {"resourceid": r["resourceid"], "resourcename": r["resourcename"]}
    if r.get("resourceurl"):
        rec["resourceurl"] = r["resourceurl"]
    app = next((a for a in STATE["apps"] if a["appid"] == r.get("appid")), None)
    if app:
        rec["application_"] = {"appid": app["appid"], "apptitle": app["apptitle"]}
    if r.get("parent"):
        rec["resourcesp"] = {"resourceid": r["parent"]}
    if r.get("menus"):
        rec["commonmenus"] = [{"cid": c} for c in r["menus"]]
    return rec


HQL = re.compile(r"^from Resources  t where t\.application\.appid = '((?:[^']|'')*)'$")


def run(service, name, values):
    res = STATE["resources"]
    if service == "ApplicationServer":
        if name == "getAll":
            return [app_record(a) for a in STATE["apps"]]
        if name == "findObjectBykey":
            a = next((a for a in STATE["apps"] if a["appid"] == values[0]), None)
            if not a:
                return None
            rec = app_record(a)
            rec["resources"] = [resource_record(r) for r in res if r["appid"] == a["appid"]]
            return rec
        return [app_record(a) for a in STATE["apps"]]
    if name in ("queryHql", "findObjectsByCondition"):
        text = values[0] if name == "queryHql" else (values[0] or {}).get("HQL", "")
        m = HQL.match(text or "")
        if not m:
            raise Fault("query not understood: %r" % text)
        appid = m.group(1).replace("''", "'")
        return [resource_record(r) for r in res if r["appid"] == appid]
    if name == "getAll":
        return [resource_record(r) for r in res]
    if name == "findObjectBykey":
        r = next((r for r in res if r["resourceid"] == values[0]), None)
        return resource_record(r) if r else None
    if name == "delete":
        STATE["resources"] = [r for r in res if r["resourceid"] != values[0]]
        return None
    if name == "add":
        rec = values[0] or {}
        res.append({"resourceid": rec.get("resourceid") or "r%d" % STATE["next"],
                    "resourcename": rec.get("resourcename", ""), "resourceurl": rec.get("resourceurl", ""),
                    "appid": (rec.get("application_") or {}).get("appid", ""),
                    "parent": (rec.get("resourcesp") or {}).get("resourceid", ""),
                    "menus": [c.get("cid", "") for c in rec.get("commonmenus") or [] if c]})
        STATE["next"] += 1
        return None
    if name == "add1":
        if not any(a["appid"] == values[2] for a in STATE["apps"]):
            raise Fault("no system " + values[2])
        res.append({"resourceid": "r%d" % STATE["next"], "resourcename": values[0], "resourceurl": values[4],
                    "appid": values[2], "parent": values[3]})
        STATE["next"] += 1
        return None
    raise Fault("not served: " + name)


def envelope(inner):
    return ('<?xml version="1.0" encoding="UTF-8"?><soap:Envelope xmlns:soap="%s" xmlns:xsd="%s" xmlns:xsi="%s">'
            "<soap:Body>%s</soap:Body></soap:Envelope>" % (ENV, XSD, XSI, inner)).encode("utf-8")


def fault(text):
    return envelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>%s</faultstring></soap:Fault>" % escape(text))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def reply(self, status, body, ctype="text/xml; charset=UTF-8"):
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def trickle(self, body, seconds=8.0, pieces=32):
        """Sends the answer steadily in small pieces, never idle for long."""
        self.send_response(200)
        self.send_header("Content-Type", "text/xml; charset=UTF-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        step = max(1, -(-len(body) // pieces))
        try:
            for i in range(0, len(body), step):
                self.wfile.write(body[i:i + step])
                self.wfile.flush()
                time.sleep(seconds / pieces)
        except OSError:
            pass

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        with LOCK:
            if url.path == "/control/reset":
                reset()
                return self.reply(200, b"ok", "text/plain")
            if url.path == "/control/mode":
                STATE["mode"] = query.get("set", ["none"])[0]
                return self.reply(200, b"ok", "text/plain")
            if url.path == "/control/variants":
                STATE["variants"] = set(v for v in query.get("set", [""])[0].split(",") if v)
                return self.reply(200, b"ok", "text/plain")
            if url.path == "/control/calls":
                return self.reply(200, json.dumps(STATE["calls"]).encode(), "application/json")
            if url.path == "/control/store":
                return self.reply(200, json.dumps(STATE["resources"]).encode(), "application/json")
            m = re.match(r"^/services/(ResourceServer|ApplicationServer)$", url.path)
            if m and "wsdl" in query:
                STATE["calls"].append({"wsdl": m.group(1)})
                if STATE["mode"] == "nowsdl":
                    return self.reply(404, b"not found", "text/plain")
                mode, body = STATE["mode"], wsdl(m.group(1)).encode("utf-8")
            else:
                mode, body = None, None
        if body is None:
            return self.reply(404, b"not found", "text/plain")
        if mode == "tricklewsdl":
            return self.trickle(body)
        self.reply(200, body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length)
        m = re.match(r"^(/services/|/soap/v2/)(ResourceServer|ApplicationServer)$", self.path)
        if not m or self.path != endpoint_path(m.group(2)):
            return self.reply(404, b"not found", "text/plain")
        service = m.group(2)
        with LOCK:
            mode = STATE["mode"]
            call = {"service": service, "soapaction": self.headers.get("SOAPAction"),
                    "contenttype": self.headers.get("Content-Type"), "body": body.decode("utf-8", "replace")}
            STATE["calls"].append(call)
            try:
                if self.headers.get("Content-Type") != 'text/xml; charset="utf-8"':
                    raise Fault("content type " + str(self.headers.get("Content-Type")))
                name, values, result = parse_request(service, body)
                call["operation"] = name
                call["params"] = values
                if self.headers.get("SOAPAction") != '"%s"' % soap_action(service, name):
                    raise Fault("SOAPAction " + str(self.headers.get("SOAPAction")))
                if mode == "fault":
                    raise Fault("服务端出错")
                if mode == "http500":
                    return self.reply(500, b"<html>boom</html>", "text/html")
                if mode == "garbage":
                    return self.reply(200, b"this is not xml", "text/xml")
                if mode == "slow":
                    time.sleep(3)
                if mode == "deep" and result:
                    # 20,000 records nested through resourcesp, about 500 KB.
                    depth = 20000
                    rns = ns_of("Resources", service)
                    out = '<out xmlns="%s"><Resources xmlns="%s">' % (ns_of("entry", service), rns) + \
                        "<resourcesp>" * depth + "<resourceid>x</resourceid>" + "</resourcesp>" * depth + \
                        "</Resources></out>"
                    return self.reply(200, envelope('<ns1:%sResponse xmlns:ns1="%s">%s</ns1:%sResponse>'
                                                    % (name, ns_of("entry", service), out, name)))
                value = run(service, name, values)
            except Fault as f:
                call["fault"] = str(f)
                return self.reply(500, fault(str(f)))
            except (ValueError, KeyError, TypeError) as e:
                call["fault"] = repr(e)
                return self.reply(500, fault(repr(e)))
            sns = ns_of("entry", service)
            out = ""
            if result:
                out = write_value(value, result, service, "out", local(sns))
            answer = envelope('<ns1:%sResponse xmlns:ns1="%s">%s</ns1:%sResponse>' % (name, sns, out, name))
            call["answer"] = answer.decode("utf-8")
        if mode == "trickle":
            return self.trickle(answer)
        self.reply(200, answer)


def main():
    global DOMAIN, PORT, SCHEME
    parser = argparse.ArgumentParser()
    parser.add_argument("--domain", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--certfile", help="serve https with this certificate (PEM)")
    parser.add_argument("--keyfile", help="the certificate's private key (PEM)")
    args = parser.parse_args()
    DOMAIN = args.domain
    reset()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    if args.certfile:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.certfile, args.keyfile)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        SCHEME = "https"
    PORT = server.server_address[1]
    print("PORT %d" % PORT, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    sys.exit(0)


if __name__ == "__main__":
    main()
