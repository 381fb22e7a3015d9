/*
 * Scans an XPath expression once, left to right, and records where each name test starts, which
 * prefix it uses and which functions are called, so that reecrireNoms can splice prefixes in by
 * position without a full parser. Lecteur carries two pieces of state from token to token: whether
 * an operand is expected, which decides whether a name or "*" is an operator, and the axis the
 * next name test falls on. reecrireNoms cuts the text at the recorded positions, so it must be
 * given the same expression that was analysed.
 */
#include "dom/nomsxpath.h"

namespace dom::xpath {

namespace {

// Non-ASCII characters are taken as name characters: the compiler rejects the
// few that are not.
bool estDebutDeNom(QChar c) { return c.isLetter() || c == u'_' || c.unicode() >= 0x80; }
// The colon is left out: a qualified name is put together from two of these runs in lireNom.
bool estCaractereDeNom(QChar c) { return estDebutDeNom(c) || c.isDigit() || c == u'.' || c == u'-'; }
bool estBlanc(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Names that, followed by "(", are node type tests rather than functions, so they are not added to
// fonctions.
bool estTypeDeNoeud(QStringView nom)
{
    return nom == u"node" || nom == u"text" || nom == u"comment" || nom == u"processing-instruction";
}

// The kind of node the next name test designates; only Element tests take the default prefix.
enum class Axe { Element, Attribut, EspaceDeNoms };

Axe axeDe(QStringView nom)
{
    if (nom == u"attribute")
        return Axe::Attribut;
    if (nom == u"namespace")
        return Axe::EspaceDeNoms;
    return Axe::Element;
}

class Lecteur {
public:
    explicit Lecteur(QStringView texte) : t_(texte) {}

    // Every branch of lireJeton advances i_ by at least one character, so the loop ends; analyse_
    // is moved out, so call this once per Lecteur.
    AnalyseNoms lire()
    {
        while (i_ < t_.size())
            lireJeton();
        return std::move(analyse_);
    }

private:
    // Returns a null QChar past the end, which is neither a letter nor a digit nor punctuation, so
    // lookaheads need no bound check.
    QChar car(qsizetype position) const { return position < t_.size() ? t_[position] : QChar(); }

    qsizetype finNcName(qsizetype position) const
    {
        while (position < t_.size() && estCaractereDeNom(t_[position]))
            ++position;
        return position;
    }

    qsizetype apresBlancs(qsizetype position) const
    {
        while (position < t_.size() && estBlanc(t_[position]))
            ++position;
        return position;
    }

    // An operand ends here: what follows is an operator or a closing mark.
    void operande()
    {
        operandeAttendu_ = false;
        axe_ = Axe::Element;
    }
    void operateur()
    {
        operandeAttendu_ = true;
        axe_ = Axe::Element;
    }

    void lireJeton()
    {
        const QChar c = t_[i_];
        if (estBlanc(c)) {
            ++i_;
        } else if (c == u'"' || c == u'\'') {
            // An unterminated literal swallows the rest of the expression.
            const qsizetype fin = t_.indexOf(c, i_ + 1);
            i_ = fin < 0 ? t_.size() : fin + 1;
            operande();
        } else if (c.isDigit() || (c == u'.' && car(i_ + 1).isDigit())) {
            while (i_ < t_.size() && (t_[i_].isDigit() || t_[i_] == u'.'))
                ++i_;
            operande();
        } else if (c == u'.') {
            i_ += car(i_ + 1) == u'.' ? 2 : 1;
            operande();
        } else if (c == u'@') {
            ++i_;
            // The name test that follows is read on the attribute axis.
            operandeAttendu_ = true;
            axe_ = Axe::Attribut;
        } else if (c == u':' && car(i_ + 1) == u':') {
            i_ += 2;  // the axis name before it chose the node type
            operandeAttendu_ = true;
        } else if (c == u'(' || c == u'[' || c == u',') {
            ++i_;
            operateur();
        } else if (c == u')' || c == u']') {
            ++i_;
            operande();
        } else if (c == u'$') {
            lireVariable();
        } else if (c == u'*') {
            // "*" recorded nowhere: a bare wildcard matches elements in every namespace, so there
            // is nothing to rewrite.
            ++i_;
            if (operandeAttendu_)
                operande();  // the name test of any name
            else
                operateur();  // a product
        } else if (estDebutDeNom(c)) {
            lireNom();
        } else {
            lireOperateur();
        }
    }

    void lireVariable()
    {
        i_ = finNcName(i_ + 1);
        // A variable name may be qualified ($p:v); its prefix is not a name-test prefix and is
        // left as written.
        if (car(i_) == u':' && estDebutDeNom(car(i_ + 1)))
            i_ = finNcName(i_ + 1);
        operande();
    }

    void lireOperateur()
    {
        const QChar c = t_[i_];
        const QChar suivant = car(i_ + 1);
        // Only these four pairs are two characters; "|", "+", "=", "/" and anything unknown count
        // as one-character operators.
        const bool double_ = (c == u'/' && suivant == u'/') || (c == u'!' && suivant == u'=')
                             || (c == u'<' && suivant == u'=') || (c == u'>' && suivant == u'=');
        i_ += double_ ? 2 : 1;
        operateur();
    }

    void lireNom()
    {
        const qsizetype debut = i_;
        const qsizetype finPremier = finNcName(i_);
        if (!operandeAttendu_) {  // and, or, div, mod
            i_ = finPremier;
            operateur();
            return;
        }
        qsizetype fin = finPremier;
        bool joker = false;
        // "p:*" is a test with prefix p; "p:x" a qualified name. In both cases prefixe below is
        // true.
        if (car(finPremier) == u':' && car(finPremier + 1) == u'*') {
            fin = finPremier + 2;
            joker = true;
        } else if (car(finPremier) == u':' && estDebutDeNom(car(finPremier + 1))) {
            fin = finNcName(finPremier + 1);
        }
        const bool prefixe = fin != finPremier;
        const QStringView nom = t_.mid(debut, fin - debut);
        const qsizetype suite = apresBlancs(fin);
        i_ = fin;
        // Whitespace may separate a name from "(" or "::". "count(" and "fn:f(" are noted as
        // functions, "text(" is not; "p:*(" is never a call.
        if (!joker && car(suite) == u'(') {
            if (prefixe || !estTypeDeNoeud(nom))
                noterFonction(nom.toString());
            operateur();
        } else if (!prefixe && car(suite) == u':' && car(suite + 1) == u':') {
            // "child::x": the name before "::" only sets the axis for the test that follows it.
            axe_ = axeDe(nom);
        } else {
            // Only the part before the colon is kept as the prefix; debut marks the start of the
            // whole qualified name.
            noterTest(debut, prefixe ? t_.mid(debut, finPremier - debut).toString() : QString());
            operande();
        }
    }

    void noterFonction(const QString& nom)
    {
        if (!analyse_.fonctions.contains(nom))
            analyse_.fonctions.append(nom);
    }

    void noterTest(qsizetype debut, const QString& prefixe)
    {
        const bool element = axe_ == Axe::Element;
        analyse_.tests.push_back({debut, prefixe, element});
        if (prefixe.isEmpty()) {
            // Records whether the expression needs a default namespace at all.
            analyse_.elementSansPrefixe = analyse_.elementSansPrefixe || element;
            return;
        }
        const QByteArray utf8 = prefixe.toUtf8();
        // Each prefix is listed once; "xml" is skipped because libxml2 always binds it.
        if (utf8 != "xml" && std::find(analyse_.prefixes.begin(), analyse_.prefixes.end(), utf8) == analyse_.prefixes.end())
            analyse_.prefixes.push_back(utf8);
    }

    QStringView t_;
    qsizetype i_ = 0;
    bool operandeAttendu_ = true;
    Axe axe_ = Axe::Element;
    AnalyseNoms analyse_;
};

}  // namespace

AnalyseNoms analyserNoms(QStringView expression)
{
    return Lecteur(expression).lire();
}

QString reecrireNoms(QStringView expression, const AnalyseNoms& analyse, const QString& prefixeDefaut,
                     const std::function<QString(const QString& prefixe)>& renommer)
{
    QString resultat;
    resultat.reserve(expression.size() + 8 * qsizetype(analyse.tests.size()));
    qsizetype copie = 0;
    // Tests come in the order they were scanned, so their positions increase and each copy picks
    // up where the last one stopped.
    for (const TestDeNom& test : analyse.tests) {
        // An unprefixed attribute test stays in no namespace, and without a default prefix an
        // unprefixed element is left alone.
        if (test.prefixe.isEmpty() && (!test.element || prefixeDefaut.isEmpty()))
            continue;
        resultat += expression.mid(copie, test.debut - copie);
        // Example: "a/p:b/@c", default "d", p renamed "n1": "d:" goes before a (copie stays 0 so
        // "a" is still copied), then "a/" and "n1" are written and copie jumps past "p", the test
        // c on the attribute axis is skipped, and ":b/@c" finishes "d:a/n1:b/@c".
        if (test.prefixe.isEmpty()) {
            resultat += prefixeDefaut + u':';
            copie = test.debut;
        } else {
            resultat += renommer(test.prefixe);
            copie = test.debut + test.prefixe.size();
        }
    }
    resultat += expression.mid(copie);
    return resultat;
}

}  // namespace dom::xpath
