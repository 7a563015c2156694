/*
 * Builds the help page of the trip editor as a HelpTopic: a title and fifteen Italian paragraphs.
 * They run from the purpose of the register through its fields, the vehicle lookup, the odometer
 * and refuel calculations, the full-tank method and the in-progress flag, then record handling,
 * navigation and search, and finally duplication, attachments, export and printing. The function
 * computes nothing; all of its output is fixed text.
 */
#include "ServiziHelp.h"

// Returns a new HelpTopic on each call instead of a stored one. Several paragraphs repeat rules
// that the record in SchedaViaggio.h holds. There are five refuel lines, as in kRefuelLines, and
// up to three attachments, each with a description, as in the File and Desc fields. The four
// fields Save needs are named in the same order that SchedaViaggio::required() lists them. A
// change to any of these must be made in both places.
HelpTopic serviziHelp()
{
    // The first brace member is the title and the second holds the paragraphs in the order
    // written. The refuel paragraph's example says 28,5 becomes 29 once the litres box is left,
    // and that whole number is what the record keeps. The caption "CALCOLA  >>" keeps its two
    // spaces, the form TripImport's comments also quote. The odometer paragraph says a return
    // reading of 0 leaves the distance at 0, and that Save asks before storing a negative one. The
    // Duplica paragraph says attachments are left out of the copy, and the search paragraph says a
    // partial date matches.
    return HelpTopic {
        QStringLiteral("App Registro Viaggi"),
        {
            QStringLiteral(
                "L'app Registro Viaggi mette a disposizione un ambiente in cui annotare i viaggi effettuati da tutti "
                "i veicoli del parco auto al fine di ottenere, per ciascun mezzo, un riepilogo dei litri di "
                "carburante consumati, dei costi sostenuti per i rifornimenti e dei chilometri percorsi in un "
                "qualsiasi intervallo di tempo nell'anno selezionato."),
            QStringLiteral(
                "Per ogni viaggio è possibile registrare la data e l'ora di partenza e di rientro, il luogo di "
                "destinazione, l'itinerario seguito, lo scopo del viaggio, la marca e il modello del veicolo con la "
                "sua targa, il conduttore e l'eventuale conduttore supplementare, le altre persone a bordo con il "
                "numero totale dei viaggiatori e la merce trasportata."),
            QStringLiteral(
                "La freccia rossa accanto alla casella Marca e modello veicolo apre la ricerca nel Parco Automezzi: "
                "facendo doppio clic sul veicolo desiderato, la marca, il modello e la targa vengono importati "
                "nella scheda del viaggio senza doverli digitare."),
            QStringLiteral(
                "Nelle caselle Km alla partenza e Km al rientro si annotano le letture del contachilometri all'inizio "
                "e alla fine del viaggio; il pulsante CALCOLA riporta nella casella Km percorsi la differenza tra le "
                "due letture. Finché la lettura al rientro non è nota (0), i km percorsi restano 0; se è inferiore "
                "a quella alla partenza, il salvataggio chiede conferma prima di registrare km percorsi negativi."),
            QStringLiteral(
                "La sezione dei rifornimenti contiene cinque righe, in ciascuna delle quali è possibile indicare la "
                "data, l'ora, la stazione di servizio, i litri di carburante immessi nel serbatoio e l'importo "
                "pagato. I litri si possono indicare anche con i decimali, separati dalla virgola come sullo "
                "scontrino: all'uscita dalla casella vengono arrotondati al litro intero (28,5 diventa 29), che è il "
                "valore registrato nella scheda. Gli importi si indicano con la virgola come separatore dei "
                "decimali."),
            QStringLiteral(
                "Per calcolare i consumi si adotta il metodo del pieno: alla partenza si fa il pieno senza "
                "annotarlo; durante il viaggio si annotano i litri e l'importo di ogni rifornimento; al rientro si "
                "fa di nuovo il pieno e si annota anche quest'ultimo rifornimento. Il pulsante con la lettera i "
                "mostra le istruzioni per l'uso di questo metodo."),
            QStringLiteral(
                "Il pulsante CALCOLA  >> somma i litri e gli importi delle cinque righe e riporta i totali nelle "
                "caselle accanto: il carburante consumato nel viaggio è la somma dei litri annotati, il costo del "
                "carburante la somma degli importi pagati. I totali e i chilometri percorsi sono ricalcolati "
                "comunque a ogni salvataggio."),
            QStringLiteral(
                "Se alla partenza il serbatoio non è pieno, conviene fare il pieno prima di partire; per i viaggi "
                "brevi, in cui non si effettua alcun rifornimento, è sufficiente annotare il pieno fatto al rientro."),
            QStringLiteral(
                "La casella Viaggio in corso va spuntata quando il viaggio non è ancora terminato. Il pulsante con "
                "l'automobile rossa mostra il riepilogo dei viaggi in corso: facendo doppio clic su una voce la "
                "scheda viene richiamata per completarla con i dati del rientro; al termine si toglie la spunta e "
                "si salva la scheda."),
            QStringLiteral(
                "Per registrare un nuovo viaggio premere il pulsante Nuovo, compilare la scheda e premere Salva. "
                "Per salvare la scheda è necessario indicare almeno la data di partenza, la marca e il modello del "
                "veicolo, il luogo di destinazione e la targa. Le date si scelgono dal calendario che si apre "
                "premendo un tasto qualsiasi nella casella della data."),
            QStringLiteral(
                "Per aggiornare una scheda già presente in archivio è sufficiente visualizzarla, modificarne i dati "
                "e premere Salva. Le frecce della barra degli strumenti consentono di visualizzare la prima scheda, "
                "la precedente, la successiva e l'ultima; il numero della scheda visualizzata compare tra le "
                "frecce. Le modifiche non salvate vanno perse quando si passa a un'altra scheda."),
            QStringLiteral(
                "Il pulsante Trova permette di cercare i viaggi in archivio indicando anche solo una parte dei "
                "dati, ad esempio alcune lettere della destinazione o della targa, oppure una parte della data "
                "come 03/2026 per tutti i viaggi partiti nel marzo 2026; facendo doppio clic su una voce "
                "dell'elenco la scheda viene richiamata."),
            QStringLiteral(
                "Il pulsante Duplica prepara una nuova scheda che riprende tutti i dati del viaggio visualizzato, "
                "esclusi i file allegati, con la data e l'ora di partenza attuali: è utile per registrare viaggi "
                "ricorrenti. Al termine delle modifiche premere Salva per inserire la nuova scheda in archivio."),
            QStringLiteral(
                "Il pulsante Allega file consente di allegare alla scheda fino a tre documenti (ad esempio le "
                "ricevute dei rifornimenti o dei pedaggi), ciascuno con una propria descrizione. I file vengono "
                "copiati nella cartella dei documenti allegati del programma."),
            QStringLiteral(
                "Il pulsante Esporta crea un foglio di lavoro di Microsoft Excel con tutti i viaggi in archivio; il "
                "pulsante Stampa stampa la scheda riepilogativa del viaggio visualizzato, così come appare sullo "
                "schermo, e il pulsante Anteprima ne mostra l'anteprima di stampa."),
        },
    };
}
