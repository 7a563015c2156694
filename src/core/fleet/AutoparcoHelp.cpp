/*
 * Supplies the vehicle editor's help page as a fixed HelpTopic: a title and eleven Italian
 * paragraphs. They cover what the record holds, saving, navigation, the photo, the slide show,
 * duplication, attachments, search, deadlines, printing and export. Nothing is cached, so each
 * call builds a new copy.
 */
#include "AutoparcoHelp.h"

// The text states behaviour that lives in the vehicle editor: four fields needed to save (type,
// make, model and plate), unsaved changes lost when moving to another record, a six-second slide
// interval and up to three attachments. If any of these changes in the editor, this page is out of
// step until the matching paragraph is edited.
HelpTopic autoparcoHelp()
{
    // The deadlines paragraph names the four dates that Deadlines::Kind tracks: Revisione,
    // Tagliando, Assicurazione and Bollo. Deadlines treats a date as due from seven days before
    // it, or from a chosen notice period, and for as long as it is past. This text gives no
    // period, so it stays true whichever notice the lists use. Each paragraph is one
    // QStringLiteral whose adjacent literals are joined into a single string, and the order in the
    // braces is the order on the page.
    return HelpTopic {
        QStringLiteral("App Parco Automezzi"),
        {
            QStringLiteral(
                "L'app Parco Automezzi permette di creare una dettagliata scheda descrittiva di ogni mezzo della "
                "propria flotta corredata di foto in cui registrare il tipo di veicolo, la destinazione e l'uso, "
                "la marca e il modello, il numero di targa e di telaio, l'anno di immatricolazione, il colore, il "
                "tipo di pneumatici montati, lo stato del veicolo, il tipo di alimentazione (benzina, diesel, "
                "elettricità, GPL, ibrida, metano), i cavalli fiscali o kW, la cilindrata, i chilometri percorsi e "
                "la data in cui è stata effettuata la lettura, il numero di posti, la portata massima e la classe "
                "di compatibilità ambientale."),
            QStringLiteral(
                "Nella stessa scheda è possibile annotare gli incidenti subiti dal veicolo, la compagnia "
                "assicurativa con il telefono dell'assicuratore e l'importo dell'ultima polizza pagata, il "
                "proprietario, l'autista a cui il mezzo è affidato e il meccanico di fiducia con i rispettivi "
                "recapiti telefonici, oltre a eventuali note."),
            QStringLiteral(
                "Per registrare un nuovo veicolo premere il pulsante Nuovo, compilare la scheda e premere Salva. "
                "Per salvare la scheda è necessario indicare almeno il tipo di veicolo, la marca, il modello e la "
                "targa; gli altri campi possono essere lasciati vuoti e completati in seguito."),
            QStringLiteral(
                "Per aggiornare una scheda già presente in archivio è sufficiente visualizzarla, modificarne i dati "
                "e premere Salva. Le frecce della barra degli strumenti consentono di visualizzare la prima scheda, "
                "la precedente, la successiva e l'ultima; il numero della scheda visualizzata compare tra le "
                "frecce. Le modifiche non salvate vanno perse quando si passa a un'altra scheda."),
            QStringLiteral(
                "Con il pulsante Carica foto è possibile associare al veicolo una foto in formato Jpeg o Bitmap, "
                "che viene adattata alla cornice di anteprima mantenendone le proporzioni. I pulsanti accanto "
                "permettono di visualizzare la foto nelle sue dimensioni reali, di salvarla su disco e di "
                "cancellarla. La foto viene registrata insieme alla scheda ogni volta che si preme Salva."),
            QStringLiteral(
                "Il pulsante Slide show mostra a tutto schermo, una dopo l'altra, le foto di tutti i veicoli in "
                "archivio, cambiandole ogni sei secondi; dopo l'ultima foto la presentazione ricomincia dalla "
                "prima. Per uscire è sufficiente fare clic sulla foto."),
            QStringLiteral(
                "Il pulsante Duplica prepara una nuova scheda che riprende tutti i dati della scheda visualizzata, "
                "esclusi la foto e i file allegati: è utile per registrare più veicoli simili. Al termine delle "
                "modifiche premere Salva per inserire la nuova scheda in archivio."),
            QStringLiteral(
                "Il pulsante Allega file consente di allegare alla scheda fino a tre documenti (ad esempio il "
                "libretto di circolazione, la polizza assicurativa o le fatture di manutenzione), ciascuno con una "
                "propria descrizione. I file vengono copiati nella cartella dei documenti allegati del programma e "
                "possono essere aperti in qualsiasi momento."),
            QStringLiteral(
                "Il pulsante Trova permette di cercare le schede in archivio indicando anche solo una parte dei "
                "dati, ad esempio alcune lettere della marca o della targa; è possibile combinare più filtri per "
                "restringere la ricerca. Un doppio clic su una riga dell'elenco visualizza la scheda scelta."),
            QStringLiteral(
                "È importante mantenere aggiornate le date di scadenza della revisione, del tagliando, "
                "dell'assicurazione e del bollo, che si inseriscono scegliendole dal calendario: in base a queste "
                "date il programma segnala i veicoli con scadenze imminenti o già superate."),
            QStringLiteral(
                "I pulsanti Anteprima e Stampa consentono di visualizzare e stampare la scheda del veicolo con la "
                "sua foto, mentre il pulsante Esporta salva l'intero archivio dei veicoli in un foglio di lavoro "
                "di Microsoft Excel."),
        },
    };
}
