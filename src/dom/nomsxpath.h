#pragma once
// The names of an XPath 1.0 expression, read as authors mean them in documents
// with namespaces: an element name without prefix is in the document's
// default namespace (as XSLT 2.0's xpath-default-namespace does), a prefix
// stands for the namespace declared for it around the expression. libxml2's
// XPath knows neither rule: the expression is rewritten with prefixes libxml2
// has been told about before it is compiled.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

namespace dom::xpath {

// A name test of an expression: where its qualified name starts, its prefix
// (empty when it has none) and whether it designates elements (attribute and
// namespace axes designate attributes and namespace nodes).
struct TestDeNom {
    qsizetype debut = 0;
    QString prefixe;
    bool element = true;
};

struct AnalyseNoms {
    std::vector<TestDeNom> tests;
    // Each prefix of the name tests once, in order of appearance; "xml",
    // always bound, is left out.
    std::vector<QByteArray> prefixes;
    // Function names as written, each once (node type tests are not functions).
    QStringList fonctions;
    bool elementSansPrefixe = false;
};

// Follows the lexical rules of XPath 1.0 (section 3.7): a name followed by
// "(" is a function or a node type, by "::" an axis, a name where an operator
// is expected is an operator; literals and variable references are skipped.
// What is not XPath is passed over: the compiler will say what is wrong.
AnalyseNoms analyserNoms(QStringView expression);

// The expression with `prefixeDefaut` ("" for none) put before each element
// name test without prefix, and each prefix of a name test replaced by
// `renommer(prefixe)`. Everything else is kept as written.
QString reecrireNoms(QStringView expression, const AnalyseNoms& analyse, const QString& prefixeDefaut,
                     const std::function<QString(const QString& prefixe)>& renommer);

}  // namespace dom::xpath
