#include "services/ServiceContracts.h"

namespace Contracts {

void entry::properties(Soap::PropertyVisitor &v)
{
    v.visit("key", key, Soap::NotNillable);
    v.visit("value", value, Soap::NotNillable);
}

void entry2::properties(Soap::PropertyVisitor &v)
{
    v.visit("key", key, Soap::NotNillable);
    v.visit("value", value, Soap::NotNillable);
}

ConditionBlock::~ConditionBlock()
{
    releaseOwned();
}

void ConditionBlock::properties(Soap::PropertyVisitor &v)
{
    v.visit("HQL", HQL);
    v.visit("map", map);
    v.visit("selects", selects);
}

Resources::~Resources()
{
    releaseOwned();
}

void Resources::properties(Soap::PropertyVisitor &v)
{
    v.visit("application_", application_);
    v.visit("bigico", bigico);
    v.visit("commonmenus", commonmenus);
    v.visit("display", display);
    v.visit("displayAppId", displayAppId);
    v.visit("displayPId", displayPId);
    v.visit("ico", ico);
    v.visit("isvalidation", isvalidation);
    v.visit("largeico", largeico);
    v.visit("menutype", menutype);
    v.visit("mobileico", mobileico);
    v.visit("mobileurl", mobileurl);
    v.visit("orderno", orderno);
    v.visit("prompt", prompt);
    v.visit("remark", remark);
    v.visit("resourcecode", resourcecode);
    v.visit("resourcees", resourcees);
    v.visit("resourceid", resourceid);
    v.visit("resourcename", resourcename);
    v.visit("resourcesp", resourcesp);
    v.visit("resourceurl", resourceurl);
    v.visit("rolesresourceses", rolesresourceses);
    v.visit("selfclick", selfclick);
    v.visit("simplyname", simplyname);
    v.visit("tabname", tabname);
    v.visit("target", target);
}

Rolesresources::~Rolesresources()
{
    releaseOwned();
}

void Rolesresources::properties(Soap::PropertyVisitor &v)
{
    v.visit("resourceroleid", resourceroleid);
    v.visit("resources", resources);
    v.visit("ssoroles", ssoroles);
}

Ssoroles::~Ssoroles()
{
    releaseOwned();
}

void Ssoroles::properties(Soap::PropertyVisitor &v)
{
    v.visit("isvalidation", isvalidation);
    v.visit("remark", remark);
    v.visit("rolecode", rolecode);
    v.visit("roleid", roleid);
    v.visit("rolename", rolename);
    v.visit("rolesapp", rolesapp);
    v.visit("rolesresourceses", rolesresourceses);
    v.visit("usersroleses", usersroleses);
}

Usersroles::~Usersroles()
{
    releaseOwned();
}

void Usersroles::properties(Soap::PropertyVisitor &v)
{
    v.visit("ssoroles", ssoroles);
    v.visit("ssousers", ssousers);
    v.visit("userroleid", userroleid);
}

Ssousers::~Ssousers()
{
    releaseOwned();
}

void Ssousers::properties(Soap::PropertyVisitor &v)
{
    v.visit("android", android);
    v.visit("apple", apple);
    v.visit("boxmenus", boxmenus);
    v.visit("commonmenus", commonmenus);
    v.visit("desk", desk);
    v.visit("deskType", deskType);
    v.visit("employee", employee);
    v.visit("facestyle", facestyle);
    v.visit("issingel", issingel);
    v.visit("isvalidation", isvalidation);
    v.visit("password", password);
    v.visit("tokens", tokens);
    v.visit("userid", userid);
    v.visit("username", username);
    v.visit("usersroleses", usersroleses);
}

Boxmenus::~Boxmenus()
{
    releaseOwned();
}

void Boxmenus::properties(Soap::PropertyVisitor &v)
{
    v.visit("bid", bid);
    v.visit("menuname", menuname);
    v.visit("menuurl", menuurl);
    v.visit("ssousers", ssousers);
}

Blob::~Blob()
{
    releaseOwned();
}

void Blob::properties(Soap::PropertyVisitor &v)
{
    v.visit("binaryStream", binaryStream);
}

Application_::~Application_()
{
    releaseOwned();
}

void Application_::properties(Soap::PropertyVisitor &v)
{
    v.visit("androidkey", androidkey);
    v.visit("androidkf", androidkf);
    v.visit("appcode", appcode);
    v.visit("appid", appid);
    v.visit("appindex", appindex);
    v.visit("applekey", applekey);
    v.visit("applekf", applekf);
    v.visit("appname", appname);
    v.visit("apptitle", apptitle);
    v.visit("appurl", appurl);
    v.visit("appurlw", appurlw);
    v.visit("bigico", bigico);
    v.visit("ico", ico);
    v.visit("largeico", largeico);
    v.visit("orderno", orderno);
    v.visit("remark", remark);
    v.visit("resources", resources);
    v.visit("rolesapp", rolesapp);
    v.visit("simplyname", simplyname);
    v.visit("timeenable", timeenable);
    v.visit("timer", timer);
    v.visit("times", times);
    v.visit("tokens", tokens);
    v.visit("unmobiles", unmobiles);
}

Employee::~Employee()
{
    releaseOwned();
}

void Employee::properties(Soap::PropertyVisitor &v)
{
    v.visit("account", account);
    v.visit("accounttype", accounttype);
    v.visit("association", association);
    v.visit("birthday", birthday);
    v.visit("blood", blood);
    v.visit("cardid", cardid);
    v.visit("dutydate", dutydate);
    v.visit("education", education);
    v.visit("educationhistory", educationhistory);
    v.visit("email", email);
    v.visit("emailPassword", emailPassword);
    v.visit("employeecode", employeecode);
    v.visit("employeeid", employeeid);
    v.visit("employeename", employeename);
    v.visit("hasPen", hasPen, Soap::NotNillable);
    v.visit("hasPhoto", hasPhoto, Soap::NotNillable);
    v.visit("identity", identity);
    v.visit("identityplace", identityplace);
    v.visit("isvalidation", isvalidation);
    v.visit("mainplace", mainplace);
    v.visit("marry", marry);
    v.visit("mobile", mobile);
    v.visit("nation", nation);
    v.visit("national", national);
    v.visit("nowworkbegin", nowworkbegin);
    v.visit("nowworkend", nowworkend);
    v.visit("orderno", orderno);
    v.visit("origin", origin);
    v.visit("otherprofessional", otherprofessional);
    v.visit("otherprofessionalid", otherprofessionalid);
    v.visit("otherprofessionalidtime", otherprofessionalidtime);
    v.visit("outlook", outlook);
    v.visit("pen", pen);
    v.visit("phone", phone);
    v.visit("photo", photo);
    v.visit("posts", posts);
    v.visit("professional", professional);
    v.visit("professionallife", professionallife);
    v.visit("professionaltype", professionaltype);
    v.visit("remark", remark);
    v.visit("reportscores", reportscores);
    v.visit("sex", sex);
    v.visit("ssouserses", ssouserses);
    v.visit("title", title);
    v.visit("titleid", titleid);
    v.visit("traintime", traintime);
    v.visit("unmobiles", unmobiles);
    v.visit("userCount", userCount, Soap::NotNillable);
    v.visit("workhistory", workhistory);
    v.visit("workstarttime", workstarttime);
    v.visit("worktime", worktime);
    v.visit("worktype", worktype);
}

Deptment::~Deptment()
{
    releaseOwned();
}

void Deptment::properties(Soap::PropertyVisitor &v)
{
    v.visit("areaid", areaid);
    v.visit("deptcode", deptcode);
    v.visit("deptid", deptid);
    v.visit("deptman", deptman);
    v.visit("deptmanid", deptmanid);
    v.visit("deptment", deptment);
    v.visit("deptments", deptments);
    v.visit("deptname", deptname);
    v.visit("isvalidation", isvalidation);
    v.visit("orderno", orderno);
    v.visit("organ", organ);
    v.visit("postses", postses);
    v.visit("remark", remark);
}

Posts::~Posts()
{
    releaseOwned();
}

void Posts::properties(Soap::PropertyVisitor &v)
{
    v.visit("deptment", deptment);
    v.visit("employees", employees);
    v.visit("isvalidation", isvalidation);
    v.visit("orderno", orderno);
    v.visit("postcode", postcode);
    v.visit("postid", postid);
    v.visit("postname", postname);
    v.visit("posts", posts);
    v.visit("postses", postses);
    v.visit("remark", remark);
}

Organ::~Organ()
{
    releaseOwned();
}

void Organ::properties(Soap::PropertyVisitor &v)
{
    v.visit("address", address);
    v.visit("areaid", areaid);
    v.visit("deptments", deptments);
    v.visit("fax", fax);
    v.visit("isvalidation", isvalidation);
    v.visit("organalias", organalias);
    v.visit("organcode", organcode);
    v.visit("organid", organid);
    v.visit("organman", organman);
    v.visit("organmanid", organmanid);
    v.visit("organname", organname);
    v.visit("organs", organs);
    v.visit("porgan", porgan);
    v.visit("postcode", postcode);
    v.visit("remark", remark);
    v.visit("telephone", telephone);
}

Workhistory::~Workhistory()
{
    releaseOwned();
}

void Workhistory::properties(Soap::PropertyVisitor &v)
{
    v.visit("begintime", begintime);
    v.visit("dept", dept);
    v.visit("deptid", deptid);
    v.visit("employee", employee);
    v.visit("endtime", endtime);
    v.visit("hid", hid);
    v.visit("organid", organid);
    v.visit("organname", organname);
    v.visit("post", post);
    v.visit("postid", postid);
    v.visit("remark", remark);
}

Unmobile::~Unmobile()
{
    releaseOwned();
}

void Unmobile::properties(Soap::PropertyVisitor &v)
{
    v.visit("application_", application_);
    v.visit("employee", employee);
    v.visit("udate", udate);
    v.visit("unid", unid);
}

Rolesapp::~Rolesapp()
{
    releaseOwned();
}

void Rolesapp::properties(Soap::PropertyVisitor &v)
{
    v.visit("application_", application_);
    v.visit("rolesappid", rolesappid);
    v.visit("ssoroles", ssoroles);
}

Tokens::~Tokens()
{
    releaseOwned();
}

void Tokens::properties(Soap::PropertyVisitor &v)
{
    v.visit("application_", application_);
    v.visit("ssousers", ssousers);
    v.visit("tid", tid);
    v.visit("token", token);
    v.visit("tokentype", tokentype);
}

Educationhistory::~Educationhistory()
{
    releaseOwned();
}

void Educationhistory::properties(Soap::PropertyVisitor &v)
{
    v.visit("certificate", certificate);
    v.visit("education", education);
    v.visit("edutype", edutype);
    v.visit("eid", eid);
    v.visit("employee", employee);
    v.visit("graduation", graduation);
    v.visit("professional", professional);
    v.visit("schoolname", schoolname);
}

Commonmenus::~Commonmenus()
{
    releaseOwned();
}

void Commonmenus::properties(Soap::PropertyVisitor &v)
{
    v.visit("cid", cid);
    v.visit("resources", resources);
    v.visit("ssousers", ssousers);
}

void InputStream::properties(Soap::PropertyVisitor &)
{
}

void registerTypes(Soap::Registry &reg, const QString &serviceSuffix, bool withApplicationArray)
{
    struct Type
    {
        const char *name;
        const char *xmlName;
        const char *ns; // suffix before the domain; nullptr: the service's own
        bool whole;
    };
    static const Type types[] = {
        {"entry", "entry", nullptr, false},
        {"entry2", "entry", nullptr, false},
        {"anyType2anyTypeMap", "anyType2anyTypeMap", nullptr, false},
        {"anyType2booleanMap", "anyType2booleanMap", nullptr, false},
        {"ArrayOfString", "ArrayOfString", nullptr, false},
        {"ConditionBlock", "ConditionBlock", "persistence.brudel", false},
        {"Resources", "Resources", "domain.resource.brudel", false},
        {"ArrayOfResources", "ArrayOfResources", "domain.resource.brudel", false},
        {"Application_", "Application", "domain.application.brudel", false},
        {"Rolesresources", "Rolesresources", "domain.rolesresource.brudel", false},
        {"ArrayOfRolesresources", "ArrayOfRolesresources", "domain.rolesresource.brudel", false},
        {"Ssoroles", "Ssoroles", "domain.ssoroles.brudel", false},
        {"Usersroles", "Usersroles", "domain.usersroles.brudel", false},
        {"ArrayOfUsersroles", "ArrayOfUsersroles", "domain.usersroles.brudel", false},
        {"Ssousers", "Ssousers", "domain.ssouser.brudel", false},
        {"ArrayOfSsousers", "ArrayOfSsousers", "domain.ssouser.brudel", false},
        {"Boxmenus", "Boxmenus", "domain.boxmenus.imenus.brudel", false},
        {"ArrayOfBoxmenus", "ArrayOfBoxmenus", "domain.boxmenus.imenus.brudel", false},
        {"Commonmenus", "Commonmenus", "domain.commonmenus.imenus.brudel", false},
        {"ArrayOfCommonmenus", "ArrayOfCommonmenus", "domain.commonmenus.imenus.brudel", false},
        {"Employee", "Employee", "domain.employee.brudel", false},
        {"Deptment", "Deptment", "domain.dept.brudel", false},
        {"ArrayOfDeptment", "ArrayOfDeptment", "domain.dept.brudel", false},
        {"Posts", "Posts", "domain.post.brudel", false},
        {"ArrayOfPosts", "ArrayOfPosts", "domain.post.brudel", false},
        {"Organ", "Organ", "domain.organ.brudel", false},
        {"ArrayOfOrgan", "ArrayOfOrgan", "domain.organ.brudel", false},
        {"Workhistory", "Workhistory", "domain.workhistory.brudel", false},
        {"ArrayOfWorkhistory", "ArrayOfWorkhistory", "domain.workhistory.brudel", false},
        {"Educationhistory", "Educationhistory", "domain.educationhistory.brudel", false},
        {"ArrayOfEducationhistory", "ArrayOfEducationhistory", "domain.educationhistory.brudel", false},
        {"Unmobile", "Unmobile", "domain.mobile.message.brudel", false},
        {"ArrayOfUnmobile", "ArrayOfUnmobile", "domain.mobile.message.brudel", false},
        {"Rolesapp", "Rolesapp", "domain.rolesapp.brudel", false},
        {"ArrayOfRolesapp", "ArrayOfRolesapp", "domain.rolesapp.brudel", false},
        {"Tokens", "Tokens", "domain.token.message.brudel", false},
        {"ArrayOfTokens", "ArrayOfTokens", "domain.token.message.brudel", false},
        {"Blob", "Blob", "http://sql.java", true},
        {"InputStream", "InputStream", "http://io.java", true},
    };
    for (const Type &t : types)
        reg.registerXsClass(QString::fromLatin1(t.name), QString::fromLatin1(t.xmlName),
                            t.ns ? QString::fromLatin1(t.ns) : serviceSuffix, t.whole);
    if (withApplicationArray)
        reg.registerXsClass(QStringLiteral("ArrayOfApplication"), QStringLiteral("ArrayOfApplication"),
                            QStringLiteral("domain.application.brudel"));
    for (const char *type : {"Resources", "Unmobile", "Rolesapp", "Tokens"})
        reg.registerExternalPropName(QString::fromLatin1(type), QStringLiteral("application_"),
                                     QStringLiteral("application"));
}

Soap::Registry serviceRegistry(const char *iid, const QString &namespaceSuffix, bool withApplicationArray)
{
    Soap::Registry r;
    Soap::Registry::Contract c;
    c.namespaceSuffix = namespaceSuffix;
    r.registerInterface(QString::fromLatin1(iid), c);
    registerTypes(r, c.namespaceSuffix, withApplicationArray);
    return r;
}

void writeCondition(Soap::RequestWriter &w, const std::shared_ptr<ConditionBlock> &in0, const anyType2booleanMap &in1)
{
    w.record(QStringLiteral("in0"), in0.get(), QStringLiteral("ConditionBlock"));
    QList<Soap::TRemotable *> items;
    for (const auto &e : in1)
        items << e.get();
    w.array(QStringLiteral("in1"), items, QStringLiteral("entry2"), QStringLiteral("anyType2booleanMap"));
}

} // namespace Contracts
