// Figures for big documents: loading, showing the first panel, moving through
// records, writing back a long list, saving.
//
//   cmake --build build --target bench_document && QT_QPA_PLATFORM=offscreen build/bench/bench_document
//
// The address book has `n` contacts (about 360 bytes each: 300,000 contacts
// make a document of about 108 MB).

#include "hotebanc.h"

#include "dom/chargement.h"
#include "engine/volet.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <map>

namespace {

// The temporary folder is made on the first call and lasts until the process ends. It holds both
// the generated address books and the save output.
QTemporaryDir& dossier()
{
    static QTemporaryDir d;
    return d;
}

// One contact record, numbered i in its id and its texts, ending with a newline so that records
// follow one per line.
QByteArray contact(int i)
{
    return QStringLiteral("<contact id=\"c%1\"><nom>Nom %1</nom><prenom>Prénom %1</prenom>"
                          "<courriel>personne%1@exemple.fr</courriel><naissance>19800101</naissance>"
                          "<abonne>Oui</abonne><notes>Quelques mots sur la personne numéro %1.</notes>"
                          "<adresse rue=\"%1 rue des Lilas\" cp=\"44000\" ville=\"Nantes\"/>"
                          "<telephones><tel type=\"domicile\">02 40 00 00 00</tel></telephones></contact>\n")
        .arg(i)
        .toUtf8();
}

// The data document of n contacts, written once per size.
QString carnet(int n)
{
    // One path per size, so each file is written only once per process even when several
    // benchmarks ask for the same size, as 300,000 does.
    static std::map<int, QString> fichiers;
    auto& chemin = fichiers[n];
    // An empty path means that size has not been written yet, because operator[] has just inserted
    // an empty QString.
    if (chemin.isEmpty()) {
        chemin = dossier().filePath(QStringLiteral("carnet-%1.xml").arg(n));
        QFile f(chemin);
        f.open(QIODevice::WriteOnly);
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<carnet><contacts>\n");
        for (int i = 0; i < n; ++i)
            f.write(contact(i));
        f.write("</contacts></carnet>\n");
    }
    return chemin;
}

// The "default" panel walks the contacts with six fields. The "liste" panel takes a document whose
// root is liste and shows its e children in one list box.
const QByteArray kInterface = R"(<OMBEL>
  <PANEL name="default" title="Contacts" nodes="carnet/contacts/contact" navigation="yes" crd="yes">
    <EDIT node="nom" caption="Nom"/><EDIT node="prenom" caption="Prénom"/>
    <EDIT node="courriel" caption="Courriel"/><DATE node="naissance" caption="Naissance"/>
    <RADIOGROUP node="abonne" caption="Abonné" items="Oui|Non"/><MEMO node="notes" caption="Notes"/>
  </PANEL>
  <PANEL name="liste" title="Liste" nodes="liste"><LISTBOX node="e" caption="Entrées"/></PANEL>
</OMBEL>)";

void BM_Chargement(benchmark::State& state)
{
    const QString fichier = carnet(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(dom::charger(fichier));
    // Iterations times file size lets the library report throughput in bytes per second.
    state.SetBytesProcessed(state.iterations() * QFile(fichier).size());
}
BENCHMARK(BM_Chargement)->Arg(10000)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OuvrirPremierVolet(benchmark::State& state)
{
    // Loading and the host stay outside the timed loop. Each iteration builds and shows a fresh
    // panel in the same container.
    HoteBanc hote(dom::charger(carnet(int(state.range(0)))), kInterface);
    for (auto _ : state) {
        ombel::TVolet volet(hote.DocDonnees(), hote.DocInterface(), &hote.conteneur, hote);
        volet.Afficher(QStringLiteral("default"), false);
    }
}
BENCHMARK(BM_OuvrirPremierVolet)->Arg(300000)->Unit(benchmark::kMillisecond);

// One Suivant: write six fields, step, read six fields.
void BM_Suivant(benchmark::State& state)
{
    HoteBanc hote(dom::charger(carnet(300000)), kInterface);
    ombel::TVolet volet(hote.DocDonnees(), hote.DocInterface(), &hote.conteneur, hote);
    volet.Afficher(QStringLiteral("default"), false);
    for (auto _ : state) {
        volet.Suivant();
        // At the last record the panel goes back to the first, so the loop can run any number of
        // iterations over the 300,000 records.
        if (!volet.Noeud().nextSibling())
            volet.Premier();
    }
}
BENCHMARK(BM_Suivant)->Unit(benchmark::kMicrosecond);

// Writing back a list of n entries must stay linear in n.
void BM_EcrireListe(benchmark::State& state)
{
    QByteArray liste = "<liste>";
    for (int i = 0; i < state.range(0); ++i)
        liste += "<e>entrée " + QByteArray::number(i) + "</e>";
    liste += "</liste>";
    // The list text becomes the whole data document, with liste as its root element.
    HoteBanc hote(dom::chargerTexte(liste), kInterface);
    ombel::TVolet volet(hote.DocDonnees(), hote.DocInterface(), &hote.conteneur, hote);
    volet.Afficher(QStringLiteral("liste"), false);
    for (auto _ : state)
        volet.Valider();
    // With Complexity() on the registration, the library fits a growth curve over 2500, 10000 and
    // 40000 entries, each four times the one before.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EcrireListe)->Arg(2500)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_Enregistrer(benchmark::State& state)
{
    const dom::DocumentPtr document = dom::charger(carnet(int(state.range(0))));
    const QString sortie = dossier().filePath(QStringLiteral("sortie.xml"));
    // Every iteration overwrites the same sortie.xml, so the size read afterwards is one save's
    // output.
    for (auto _ : state)
        document->enregistrer(sortie);
    state.SetBytesProcessed(state.iterations() * QFile(sortie).size());
}
BENCHMARK(BM_Enregistrer)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // An existing QT_QPA_PLATFORM is kept; otherwise offscreen is set. This must happen before
    // QApplication is built, since the platform is chosen then.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    // Benchmark flags are read from argc and argv after QApplication has taken its own.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
