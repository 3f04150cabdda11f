#pragma once

#include "services/SoapClient.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// The records and arrays that the framework's services exchange. One set of
// types serves both services; what differs per service is registered there.
// A record owns the records and arrays its properties hold; every property
// keeps its assigned flag, and only assigned properties travel.
namespace Contracts {

class entry;
class entry2;
class ConditionBlock;
class Resources;
class Rolesresources;
class Ssoroles;
class Usersroles;
class Ssousers;
class Boxmenus;
class Blob;
class Application_;
class Employee;
class Deptment;
class Posts;
class Organ;
class Workhistory;
class Unmobile;
class Rolesapp;
class Tokens;
class Educationhistory;
class Commonmenus;
class InputStream;

using anyType2anyTypeMap = QList<std::shared_ptr<entry>>;
using anyType2booleanMap = QList<std::shared_ptr<entry2>>;
using ArrayOfResources = QList<std::shared_ptr<Resources>>;
using ArrayOfApplication = QList<std::shared_ptr<Application_>>;
using ArrayOfCommonmenus = QList<std::shared_ptr<Commonmenus>>;
using ArrayOfRolesresources = QList<std::shared_ptr<Rolesresources>>;
using ArrayOfRolesapp = QList<std::shared_ptr<Rolesapp>>;
using ArrayOfUsersroles = QList<std::shared_ptr<Usersroles>>;
using ArrayOfBoxmenus = QList<std::shared_ptr<Boxmenus>>;
using ArrayOfTokens = QList<std::shared_ptr<Tokens>>;
using ArrayOfSsousers = QList<std::shared_ptr<Ssousers>>;
using ArrayOfEducationhistory = QList<std::shared_ptr<Educationhistory>>;
using ArrayOfUnmobile = QList<std::shared_ptr<Unmobile>>;
using ArrayOfWorkhistory = QList<std::shared_ptr<Workhistory>>;
using ArrayOfDeptment = QList<std::shared_ptr<Deptment>>;
using ArrayOfPosts = QList<std::shared_ptr<Posts>>;
using ArrayOfOrgan = QList<std::shared_ptr<Organ>>;

class entry : public Soap::TRemotable
{
public:
    static constexpr const char *TypeName = "entry";
    static constexpr const char *ArrayName = "anyType2anyTypeMap";
    const char *typeName() const override { return TypeName; }
    void properties(Soap::PropertyVisitor &v) override;

    Soap::Prop<QVariant> key;
    Soap::Prop<QVariant> value;
};

class entry2 : public Soap::TRemotable
{
public:
    static constexpr const char *TypeName = "entry2";
    static constexpr const char *ArrayName = "anyType2booleanMap";
    const char *typeName() const override { return TypeName; }
    void properties(Soap::PropertyVisitor &v) override;

    Soap::Prop<QVariant> key;
    Soap::Prop<bool> value;
};

class ConditionBlock : public Soap::TRemotable
{
public:
    static constexpr const char *TypeName = "ConditionBlock";
    ~ConditionBlock() override;
    const char *typeName() const override { return TypeName; }
    void properties(Soap::PropertyVisitor &v) override;

    Soap::Prop<QString> HQL;
    Soap::ArrayProp<entry> map;
    Soap::Prop<QStringList> selects;
};

class Resources : public Soap::TRemotable
{
public:
    static constexpr const char *TypeName = "Resources";
    static constexpr const char *ArrayName = "ArrayOfResources";
    ~Resources() override;
    const char *typeName() const override { return TypeName; }
    void properties(Soap::PropertyVisitor &v) override;

    Soap::RecordProp<Application_> application_;
    Soap::Prop<QString> bigico;
    Soap::ArrayProp<Commonmenus> commonmenus;
    Soap::Prop<int> display;
    Soap::Prop<QString> displayAppId;
    Soap::Prop<QString> displayPId;
    Soap::Prop<QString> ico;
    Soap::Prop<QString> isvalidation;
    Soap::Prop<QString> largeico;
    Soap::Prop<int> menutype;
    Soap::Prop<QString> mobileico;
    Soap::Prop<QString> mobileurl;
    Soap::Prop<int> orderno;
    Soap::Prop<QString> prompt;
    Soap::Prop<QString> remark;
    Soap::Prop<QString> resourcecode;
    Soap::ArrayProp<Resources> resourcees;
    Soap::Prop<QString> resourceid;
    Soap::Prop<QString> resourcename;
    Soap::RecordProp<Resources> resourcesp;
    Soap::Prop<QString> resourceurl;
    Soap::ArrayProp<Rolesresources> rolesresourceses;
    Soap::Prop<QString> selfclick;
    Soap::Prop<QString> simplyname;
    Soap::Prop<QString> tabname;
    Soap::Prop<int> target;
};

class Rolesresources : public Soap::TRemotable
{
public:
    static constexpr const char *TypeName = "Rolesresources";
    static constexpr const char *ArrayName = "ArrayOfRolesresources";
    ~Rolesresources() override;
    const char *typeName() const override { return TypeName; }
    void properties(Soap::PropertyVisitor &v) override;

    Soap::Prop<QString> resourceroleid;
    Soap::RecordProp<Resources> resources;
    Soap::RecordProp<Ssoroles> ssoroles;
};

class Ssoroles : public Soap::TRemotable
{
public:
    static constexpr const char *TypeName = "Ssoroles";
    ~Ssoroles() override;
    const char *typeName() const override { return TypeName; }
    void properties(Soap::PropertyVisitor &v) override;

    Soap::Prop<int> isvalidation;
    Soap::Prop<QString> remark;
    Soap::Prop<QString> rolecode;
    Soap::Prop<QString> roleid;
    Soap::Prop<QString> rolename;
    Soap::ArrayProp<Rolesapp> rolesapp;
    Soap::ArrayProp<Rolesresources> rolesresourceses;
    Soap::ArrayProp<Usersroles> usersroleses;
};

class Usersroles : public Soap::TRemotable
{
public:
    static constexpr const char *TypeName = "Usersroles";
    static constexpr const char *ArrayName = "ArrayOfUsersroles";
    ~Usersroles() override;
    const char *typeName() const override { return TypeName; }
    void properties(Soap::PropertyVisitor &v) override;

    Soap::RecordProp<Ssoroles> ssoroles;
    Soap::RecordProp<Ssousers> ssousers;
    Soap::Prop<QString> userroleid;
};

class Ssousers : public Soap::TRemotable
{
public:
    static constexpr const char *TypeName = "Ssousers";
    static constexpr const char *ArrayName = "ArrayOfSsousers";
    ~Ssousers() override;
    const char *typeName() const override { return TypeName; }
    void properties(Soap::PropertyVisitor &v) override;

    Soap::Prop<QString> android;
    Soap::Prop<QString> apple;
    Soap::ArrayProp<Boxmenus> boxmenus;
    Soap::ArrayProp<Commonmenus> commonmenus;
    Soap::Prop<QString> desk;
    Soap::Prop<QString> deskType;
    Soap::RecordProp<Employee> employee;
    Soap::Prop<QString> facestyle;
    Soap::Prop<int> issingel;
    Soap::Prop<int> isvalidation;
    Soap::Prop<QString> password;
    Soap::ArrayProp<Tokens> tokens;
    Soap::Prop<QString> userid;
    Soap::Prop<QString> username;
    Soap::ArrayProp<Usersroles> usersroleses;
};

class Boxmenus : public Soap::TRemotable
{
public:
    static constexpr const char *TypeName = "Boxmenus";
    static constexpr const char *ArrayName = "ArrayOfBoxmenus";
    ~Boxmenus() override;
    const char *typeName() const override { return TypeName; }
    void properties(Soap::PropertyVisitor &v) override;

    Soap::Prop<QString> bid;
    Soap::Prop<QString> menuname;
    Soap::Prop<QString> menuurl;
    Soap::RecordProp<Ssousers> ssousers;
};

class Blob : public Soap::TRemotable
{
public:
    static constexpr const char *TypeName = "Blob";
    ~Blob() override;
    const char *typeName() const override { return TypeName; }
    void properties(Soap::PropertyVisitor &v) override;

    Soap::RecordProp<InputStream> binaryStream;
};

class Application_ : public Soap::TRemotable
{
public:
    static constexpr const char *TypeName = "Application_";
    static constexpr const char *ArrayName = "ArrayOfApplication";
    ~Application_() override;
    const char *typeName() const override { return TypeName; }
    void properties(Soap::PropertyVisitor &v) override;

    Soap::Prop<QString> androidkey;
    Soap::Prop<QString> androidkf;
    Soap::Prop<QString> appcode;
    Soap::Prop<QString> appid;
    Soap::Prop<QString> appindex;
    Soap::Prop<QString> applekey;
    Soap::Prop<QString> applekf;
    Soap::Prop<QString> appname;
    Soap::Prop<QString> apptitle;
    Soap::Prop<QString> appurl;
    Soap::Prop<QString> appurlw;
    Soap::Prop<QString> bigico;
    Soap::Prop<QString> ico;
    Soap::Prop<QString> largeico;
    Soap::Prop<int> orderno;
    Soap::Prop<QString> remark;
    Soap::ArrayProp<Resources> resources;
    Soap::ArrayProp<Rolesapp> rolesapp;
    Soap::Prop<QString> simplyname;
    Soap::Prop<QString> timeenable;
    Soap::Prop<QString> timer;
    Soap::Prop<QString> times;
    Soap::ArrayProp<Tokens> tokens;
    Soap::ArrayProp<Unmobile> unmobiles;
};

class Employee : public Soap::TRemotable
{
public:
    static constexpr const char *TypeName = "Employee";
    ~Employee() override;
    const char *typeName() const override { return TypeName; }
    void properties(Soap::PropertyVisitor &v) override;

    Soap::Prop<QString> account;
    Soap::Prop<QString> accounttype;
    Soap::Prop<QString> association;
    Soap::Prop<QString> birthday;
    Soap::Prop<QString> blood;
    Soap::Prop<QString> cardid;
    Soap::Prop<QString> dutydate;
    Soap::Prop<QString> education;
    Soap::ArrayProp<Educationhistory> educationhistory;
    Soap::Prop<QString> email;
    Soap::Prop<QString> emailPassword;
    Soap::Prop<QString> employeecode;
    Soap::Prop<QString> employeeid;
    Soap::Prop<QString> employeename;
    Soap::Prop<bool> hasPen;
    Soap::Prop<bool> hasPhoto;
    Soap::Prop<QString> identity;
    Soap::Prop<QString> identityplace;
    Soap::Prop<int> isvalidation;
    Soap::Prop<QString> mainplace;
    Soap::Prop<QString> marry;
    Soap::Prop<QString> mobile;
    Soap::Prop<QString> nation;
    Soap::Prop<QString> national;
    Soap::Prop<QString> nowworkbegin;
    Soap::Prop<QString> nowworkend;
    Soap::Prop<int> orderno;
    Soap::Prop<QString> origin;
    Soap::Prop<QString> otherprofessional;
    Soap::Prop<QString> otherprofessionalid;
    Soap::Prop<QString> otherprofessionalidtime;
    Soap::Prop<QString> outlook;
    Soap::RecordProp<Blob> pen;
    Soap::Prop<QString> phone;
    Soap::RecordProp<Blob> photo;
    Soap::RecordProp<Posts> posts;
    Soap::Prop<QString> professional;
    Soap::Prop<QString> professionallife;
    Soap::Prop<QString> professionaltype;
    Soap::Prop<QString> remark;
    Soap::Prop<QString> reportscores;
    Soap::Prop<int> sex;
    Soap::ArrayProp<Ssousers> ssouserses;
    Soap::Prop<QString> title;
    Soap::Prop<QString> titleid;
    Soap::Prop<QString> traintime;
    Soap::ArrayProp<Unmobile> unmobiles;
    Soap::Prop<int> userCount;
    Soap::ArrayProp<Workhistory> workhistory;
    Soap::Prop<QString> workstarttime;
    Soap::Prop<QString> worktime;
    Soap::Prop<QString> worktype;
};

class Deptment : public Soap::TRemotable
{
public:
    static constexpr const char *TypeName = "Deptment";
    static constexpr const char *ArrayName = "ArrayOfDeptment";
    ~Deptment() override;
    const char *typeName() const override { return TypeName; }
    void properties(Soap::PropertyVisitor &v) override;

    Soap::Prop<QString> areaid;
    Soap::Prop<QString> deptcode;
    Soap::Prop<QString> deptid;
    Soap::Prop<QString> deptman;
    Soap::Prop<QString> deptmanid;
    Soap::RecordProp<Deptment> deptment;
    Soap::ArrayProp<Deptment> deptments;
    Soap::Prop<QString> deptname;
    Soap::Prop<int> isvalidation;
    Soap::Prop<int> orderno;
    Soap::RecordProp<Organ> organ;
    Soap::ArrayProp<Posts> postses;
    Soap::Prop<QString> remark;
};

class Posts : public Soap::TRemotable
{
public:
    static constexpr const char *TypeName = "Posts";
    static constexpr const char *ArrayName = "ArrayOfPosts";
    ~Posts() override;
    const char *typeName() const override { return TypeName; }
    void properties(Soap::PropertyVisitor &v) override;

    Soap::RecordProp<Deptment> deptment;
    Soap::ArrayProp<Deptment> employees;
    Soap::Prop<int> isvalidation;
    Soap::Prop<int> orderno;
    Soap::Prop<QString> postcode;
    Soap::Prop<QString> postid;
    Soap::Prop<QString> postname;
    Soap::RecordProp<Posts> posts;
    Soap::ArrayProp<Posts> postses;
    Soap::Prop<QString> remark;
};

class Organ : public Soap::TRemotable
{
public:
    static constexpr const char *TypeName = "Organ";
    static constexpr const char *ArrayName = "ArrayOfOrgan";
    ~Organ() override;
    const char *typeName() const override { return TypeName; }
    void properties(Soap::PropertyVisitor &v) override;

    Soap::Prop<QString> address;
    Soap::Prop<QString> areaid;
    Soap::ArrayProp<Deptment> deptments;
    Soap::Prop<QString> fax;
    Soap::Prop<int> isvalidation;
    Soap::Prop<QString> organalias;
    Soap::Prop<QString> organcode;
    Soap::Prop<QString> organid;
    Soap::Prop<QString> organman;
    Soap::Prop<QString> organmanid;
    Soap::Prop<QString> organname;
    Soap::ArrayProp<Organ> organs;
    Soap::RecordProp<Organ> porgan;
    Soap::Prop<QString> postcode;
    Soap::Prop<QString> remark;
    Soap::Prop<QString> telephone;
};

class Workhistory : public Soap::TRemotable
{
public:
    static constexpr const char *TypeName = "Workhistory";
    static constexpr const char *ArrayName = "ArrayOfWorkhistory";
    ~Workhistory() override;
    const char *typeName() const override { return TypeName; }
    void properties(Soap::PropertyVisitor &v) override;

    Soap::Prop<QString> begintime;
    Soap::Prop<QString> dept;
    Soap::Prop<QString> deptid;
    Soap::RecordProp<Employee> employee;
    Soap::Prop<QString> endtime;
    Soap::Prop<QString> hid;
    Soap::Prop<QString> organid;
    Soap::Prop<QString> organname;
    Soap::Prop<QString> post;
    Soap::Prop<QString> postid;
    Soap::Prop<QString> remark;
};

class Unmobile : public Soap::TRemotable
{
public:
    static constexpr const char *TypeName = "Unmobile";
    static constexpr const char *ArrayName = "ArrayOfUnmobile";
    ~Unmobile() override;
    const char *typeName() const override { return TypeName; }
    void properties(Soap::PropertyVisitor &v) override;

    Soap::RecordProp<Application_> application_;
    Soap::RecordProp<Employee> employee;
    Soap::Prop<QString> udate;
    Soap::Prop<QString> unid;
};

class Rolesapp : public Soap::TRemotable
{
public:
    static constexpr const char *TypeName = "Rolesapp";
    static constexpr const char *ArrayName = "ArrayOfRolesapp";
    ~Rolesapp() override;
    const char *typeName() const override { return TypeName; }
    void properties(Soap::PropertyVisitor &v) override;

    Soap::RecordProp<Application_> application_;
    Soap::Prop<QString> rolesappid;
    Soap::RecordProp<Ssoroles> ssoroles;
};

class Tokens : public Soap::TRemotable
{
public:
    static constexpr const char *TypeName = "Tokens";
    static constexpr const char *ArrayName = "ArrayOfTokens";
    ~Tokens() override;
    const char *typeName() const override { return TypeName; }
    void properties(Soap::PropertyVisitor &v) override;

    Soap::RecordProp<Application_> application_;
    Soap::RecordProp<Ssousers> ssousers;
    Soap::Prop<QString> tid;
    Soap::Prop<QString> token;
    Soap::Prop<QString> tokentype;
};

class Educationhistory : public Soap::TRemotable
{
public:
    static constexpr const char *TypeName = "Educationhistory";
    static constexpr const char *ArrayName = "ArrayOfEducationhistory";
    ~Educationhistory() override;
    const char *typeName() const override { return TypeName; }
    void properties(Soap::PropertyVisitor &v) override;

    Soap::Prop<QString> certificate;
    Soap::Prop<QString> education;
    Soap::Prop<QString> edutype;
    Soap::Prop<QString> eid;
    Soap::RecordProp<Employee> employee;
    Soap::Prop<QString> graduation;
    Soap::Prop<QString> professional;
    Soap::Prop<QString> schoolname;
};

class Commonmenus : public Soap::TRemotable
{
public:
    static constexpr const char *TypeName = "Commonmenus";
    static constexpr const char *ArrayName = "ArrayOfCommonmenus";
    ~Commonmenus() override;
    const char *typeName() const override { return TypeName; }
    void properties(Soap::PropertyVisitor &v) override;

    Soap::Prop<QString> cid;
    Soap::RecordProp<Resources> resources;
    Soap::RecordProp<Ssousers> ssousers;
};

class InputStream : public Soap::TRemotable
{
public:
    static constexpr const char *TypeName = "InputStream";
    const char *typeName() const override { return TypeName; }
    void properties(Soap::PropertyVisitor &v) override;
};

// Registers every type above with its XML name and namespace, and the
// property names that travel under another name. serviceSuffix is the
// namespace of the service the five map and string-array types travel with.
void registerTypes(Soap::Registry &reg, const QString &serviceSuffix, bool withApplicationArray);

// The registrations of one service: its contract (identity iid, namespace
// namespaceSuffix) and every type above.
Soap::Registry serviceRegistry(const char *iid, const QString &namespaceSuffix, bool withApplicationArray);

// The two parameters of findObjectsByCondition, the same in both services.
void writeCondition(Soap::RequestWriter &w, const std::shared_ptr<ConditionBlock> &in0, const anyType2booleanMap &in1);

} // namespace Contracts
