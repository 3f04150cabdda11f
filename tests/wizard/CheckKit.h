#pragma once

// Shared set-up of the tests of the wizard's logic, no windows: module
// descriptions filled by hand and copies of the fixture projects.

#include "TestBase.h"

#include "model/ModelLib.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QString>

inline void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(it.filePath());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            writeFile(target, readFile(it.filePath()));
    }
}

// The bundled web package's project with the fixture's entities and
// configuration files in it, as a user's project made by the tool.
inline void copyWebProject(const QString &to)
{
    copyFolder(sourceDir() + QStringLiteral("/packages/baseweb/tree"), to);
    copyFolder(fixturePath(QStringLiteral("webproject")), to);
}

// The cases of page 1's check, as the page and the check function are tested.
inline void basicPageCases()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("oneToMany");
    QTest::addColumn<QString>("manyToOne");
    QTest::addColumn<QString>("mobile"); // "", "empty", "good", "nogen"
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("historyWritten");
    QTest::newRow("no entity") << "" << "" << "" << "x" << "y" << "empty" << QString::fromUtf8("请选择实体类！") << false;
    QTest::newRow("no author") << "m" << "" << "" << "x" << "y" << "empty" << QString::fromUtf8("请输入作者！") << false;
    QTest::newRow("no company") << "m" << "a" << "" << "x" << "y" << "" << QString::fromUtf8("请输入公司！") << false;
    QTest::newRow("one-to-many without =") << "m" << "a" << "c" << "lazy" << "y" << "empty" << QString::fromUtf8("OneToMany格式错误！") << false;
    QTest::newRow("many-to-one without =") << "m" << "a" << "c" << "" << "lazy" << "empty" << QString::fromUtf8("ManyToOne格式错误！") << false;
    QTest::newRow("mobile without folder") << "m" << "a" << "c" << "lazy=false" << "" << "empty" << QString::fromUtf8("请选择移动应用目录！") << true;
    QTest::newRow("mobile project without gen") << "m" << "a" << "c" << "" << "a=b" << "nogen" << QString::fromUtf8("找不到gen！") << true;
    QTest::newRow("passes") << "m" << "a" << "c" << "" << "" << "good" << QString() << true;
}

inline PrototypePtr Field(TModelCode &m, const QString &kind, const QString &name, const QString &label, bool own)
{
    auto p = std::make_shared<TPrototype>();
    p->Kind = kind;
    p->Name = name;
    p->Label = label;
    p->Own = own;
    m.Prototypes.Put(name, p);
    m.FieldNames << name;
    return p;
}

// A notice with its own fields and a department reached through many-to-one.
inline void fillNotice(TModelCode &m)
{
    m.Clear();
    Field(m, "id", "id", QString(), true);
    Field(m, "property", "code", "编码", true);
    Field(m, "property", "title", "标题", true);
    Field(m, "id", "dept.id", QString(), false);
    Field(m, "property", "dept.name", "部门名称", false);
    m.AssocIdNames << "dept.id";
    auto dept = std::make_shared<TModel>();
    dept->Name = "Dept";
    for (const QString f : {"id", "name", "parentId"}) {
        auto p = std::make_shared<TPrototype>();
        p->Name = f;
        dept->Prototypes.Put(f, p);
    }
    m.Models.Put("Dept", dept);
}

// A notice entity: its id, three properties, and a field of the department
// reached through a many-to-one link.
inline PrototypePtr newField(const QString &kind, const QString &name, const QString &label, bool own = true)
{
    auto p = std::make_shared<TPrototype>();
    p->Kind = kind;
    p->Name = name;
    p->Label = label;
    p->Own = own;
    p->JavaType = QStringLiteral("java.lang.String");
    return p;
}

inline void fillNoticeModel(TModelCode &model)
{
    model.Clear();
    model.ModelName = QStringLiteral("notice");
    const PrototypePtr fields[] = {
        newField(QStringLiteral("id"), QStringLiteral("id"), QString()),
        newField(QStringLiteral("property"), QStringLiteral("title"), QStringLiteral("标题")),
        newField(QStringLiteral("property"), QStringLiteral("content"), QStringLiteral("内容")),
        newField(QStringLiteral("property"), QStringLiteral("sendDate"), QStringLiteral("发送日期")),
        newField(QStringLiteral("id"), QStringLiteral("dept.id"), QString(), false),
        newField(QStringLiteral("property"), QStringLiteral("dept.name"), QStringLiteral("部门名称"), false),
    };
    for (const PrototypePtr &f : fields) {
        model.Prototypes.Put(f->Name, f);
        model.FieldNames << f->Name;
    }
    model.AssocIdNames << QStringLiteral("dept.id");
    auto dept = std::make_shared<TModel>();
    dept->Name = QStringLiteral("Dept");
    dept->Prototypes.Put(QStringLiteral("id"), newField(QStringLiteral("id"), QStringLiteral("id"), QString()));
    dept->Prototypes.Put(QStringLiteral("name"), newField(QStringLiteral("property"), QStringLiteral("name"), QStringLiteral("名称")));
    model.Models.Put(dept->Name, dept);
}
