/*
 * Supplies the launcher's help page as data: launcherOverview builds one HelpTopic, sets its title
 * and fills its paragraph list in reading order, grouped by app under short C++ comments, and
 * returns it. No file, setting or program state is consulted, so every call yields the same text,
 * and a change of wording means a change here. Several paragraphs restate rules held by code
 * elsewhere in this document, chiefly the password rules of PasswordStore.cpp, and must be edited
 * together with them or the guide will describe behaviour the program does not have.
 */
#include "ShellHelp.h"

namespace ShellHelp {

// Builds the topic from scratch on each call rather than keeping a shared instance, so rewording
// or translating the guide touches only this function. The paragraphs are listed in a fixed order:
// first the introduction and the list of the six apps, then one group per app in the same order
// that list names them, then the notes on the shared network folder, on USB sticks and backups and
// on the password, and last the closing paragraph.
HelpTopic launcherOverview()
{
    // Default-constructed, then filled field by field; only the title and the paragraph list are
    // set here.
    HelpTopic topic;
    topic.title = QStringLiteral("Uno sguardo a Tornevo");
    // The password paragraphs near the end mirror Password and PasswordStore. Case-blindness and
    // ignored outer spaces come from storedForm, so typing " Segreta " matches a stored SEGRETA.
    // The 255-character limit and the refusal of € (U+20AC), while letters such as è (U+00E8)
    // pass, come from isStorable's U+00FF bound. The file name is PasswordStore's default path.
    // Deleting that file makes readValue return nothing, so check reports ReadError and change
    // fails before it could write a new store; this is why the text sends the user to a backup.
    topic.paragraphs = {
        // Introduction
        QStringLiteral("Tornevo è un software progettato per calcolare e riepilogare i chilometri percorsi e i "
                       "consumi di carburante di tutti i veicoli del parco auto aziendale. Il programma conserva "
                       "l'anagrafica dei conduttori, le schede dei veicoli del parco automezzi con la foto e le date "
                       "di scadenza, il registro dei viaggi con i rifornimenti effettuati e lo scadenzario delle "
                       "manutenzioni, e ne ricava il riepilogo dei consumi e dei costi, gli elenchi delle scadenze "
                       "imminenti, ricerche, stampe ed esportazioni in Microsoft Excel."),
        QStringLiteral("Dalla schermata principale si accede alle sei app del programma facendo clic sulla relativa "
                       "immagine o sulla sua didascalia: Anagrafica Conduttori, Parco Automezzi, Scadenze Imminenti, "
                       "Scadenzario Manutenzioni, Registro Viaggi e Consumi Carburante. Chiudendo un'app si ritorna "
                       "alla schermata principale; chiudendo la schermata principale, o facendo clic sull'icona di "
                       "uscita in basso a destra, si esce dal programma."),

        // Drivers
        QStringLiteral("L'app Anagrafica Conduttori è una rubrica elettronica in cui registrare, per ciascun "
                       "conducente, cognome e nome, patenti di guida, recapito preferenziale, indirizzo con CAP, "
                       "città e provincia, compensi pattuiti, telefono di casa, dell'ufficio e cellulare, indirizzi "
                       "PEC ed e-mail, codice fiscale, numero e scadenza della carta di credito, partita IVA, IBAN, "
                       "il veicolo assegnato (tipo, marca, modello, colore, alimentazione e targa), il programma "
                       "delle ferie e le note."),
        QStringLiteral("Per inserire un nuovo conduttore premere Nuovo, compilare la scheda e premere Salva: sono "
                       "obbligatori il cognome e nome del conducente e la marca, il modello e la targa del veicolo "
                       "abbinato. Il pulsante Importa copia nella scheda i dati di un veicolo scelto dal parco "
                       "automezzi, insieme al nome e al telefono dell'autista indicati nella scheda del veicolo."),
        QStringLiteral("Per modificare un conduttore già in archivio, richiamarne la scheda con le frecce di "
                       "scorrimento o con la ricerca, apportare le modifiche e premere Salva: la scheda viene "
                       "aggiornata nella stessa posizione dell'archivio, indicata dal numero visualizzato tra le "
                       "frecce."),
        QStringLiteral("Il pulsante accanto al codice fiscale ne verifica la correttezza; se il campo contiene "
                       "soltanto cifre, come il codice fiscale di una società, viene aperto invece il controllo "
                       "della partita IVA."),
        QStringLiteral("Con i pulsanti accanto alla carta di credito, alla partita IVA e all'IBAN si verifica la "
                       "validità del numero della carta, riconoscendone il circuito, della partita IVA, indicando "
                       "l'ufficio che l'ha rilasciata, e del codice IBAN. I controlli non modificano la scheda."),
        QStringLiteral("Il pulsante accanto all'indirizzo e-mail apre il programma di posta elettronica predefinito "
                       "con un nuovo messaggio indirizzato al conduttore."),
        QStringLiteral("La casella Sì trasferte indica che il conduttore è disposto ad effettuare lunghe trasferte; "
                       "il pulsante Trasferte visualizza l'elenco dei conduttori disponibili, da cui con un doppio "
                       "clic si richiama la scheda desiderata."),
        QStringLiteral("A ogni conduttore si possono allegare fino a tre file, per esempio la copia della patente o "
                       "del contratto, ciascuno con una descrizione: il pulsante Allega copia i file scelti nella "
                       "cartella Documenti_Allegati del programma, da cui possono essere riaperti in qualsiasi "
                       "momento."),
        QStringLiteral("Il pulsante Trova cerca i conduttori in archivio con chiavi parziali: basta digitare anche "
                       "solo una parte del nome, del codice fiscale, della città, della targa o di un altro dei "
                       "campi proposti. Le schede trovate vengono elencate e con un doppio clic si richiama quella "
                       "desiderata."),
        QStringLiteral("Tenendo aggiornati la casella In ferie e il programma delle ferie si ottengono in ogni "
                       "momento l'elenco dei conduttori in ferie e quello dei conduttori in servizio, utili per "
                       "organizzare i viaggi."),
        QStringLiteral("La scheda visualizzata può essere stampata e l'intero archivio dei conduttori può essere "
                       "esportato in un foglio di lavoro di Microsoft Excel, il file Conducenti.xls della cartella "
                       "del programma."),

        // Vehicle fleet
        QStringLiteral("L'app Parco Automezzi permette di creare una scheda descrittiva di ogni mezzo della flotta: "
                       "tipo di veicolo, destinazione e uso, marca e modello, targa, telaio, immatricolazione, "
                       "colore, pneumatici, stato del veicolo, chilometri percorsi e data della lettura, "
                       "alimentazione, cilindrata, kW, compatibilità ambientale, numero di posti, portata massima, "
                       "compagnia assicurativa e importo della polizza, incidenti subiti, proprietario, autista e "
                       "meccanico di fiducia con i loro telefoni, e note."),
        QStringLiteral("Per registrare un nuovo veicolo premere Nuovo, compilare la scheda e premere Salva: il tipo "
                       "di veicolo, la marca, il modello e la targa sono obbligatori. La targa viene scritta in "
                       "lettere maiuscole mentre la si digita."),
        QStringLiteral("A ogni veicolo si può abbinare una foto: il pulsante Carica foto apre un'immagine in formato "
                       "Jpeg o Bitmap, che viene adattata alla cornice di anteprima mantenendone le proporzioni. La "
                       "foto viene conservata insieme alla scheda al momento del salvataggio."),
        QStringLiteral("Il pulsante di ingrandimento mostra la foto in una finestra grande quasi quanto lo schermo; "
                       "un clic sulla foto chiude la finestra."),
        QStringLiteral("La foto visualizzata può essere salvata su disco in un file Jpeg a scelta, oppure "
                       "cancellata: al suo posto compare allora l'immagine generica di un veicolo, che diventa la "
                       "foto della scheda al salvataggio successivo."),
        QStringLiteral("Il pulsante Slide show mostra a tutto schermo le foto di tutti i veicoli in archivio, una "
                       "ogni sei secondi, e dopo l'ultima ricomincia dalla prima; un clic sulla foto chiude la "
                       "presentazione."),
        QStringLiteral("Il pulsante Duplica prepara una nuova scheda con gli stessi dati di quella visualizzata, "
                       "senza foto e senza allegati, comoda per registrare più veicoli dello stesso modello: premere "
                       "Salva per inserirla in archivio."),
        QStringLiteral("Anche a ogni veicolo si possono allegare fino a tre file con la loro descrizione, per "
                       "esempio la carta di circolazione, la polizza assicurativa o le fatture delle riparazioni."),
        QStringLiteral("La ricerca dei veicoli accetta chiavi parziali su più campi insieme, tra cui tipo, marca, "
                       "modello, targa, autista e proprietario: vengono elencati i veicoli che corrispondono a tutti "
                       "i filtri indicati."),
        QStringLiteral("Le date di scadenza della revisione, del tagliando, dell'assicurazione e del bollo si "
                       "scelgono dal calendario premendo un tasto qualsiasi nel relativo campo; i tasti Canc e "
                       "Backspace svuotano il campo. Tenerle sempre aggiornate permette all'app Scadenze Imminenti "
                       "di avvisare per tempo."),
        QStringLiteral("La scheda del veicolo, con la sua foto, può essere visualizzata in anteprima di stampa e "
                       "stampata; l'intero archivio può essere esportato in Microsoft Excel nel file "
                       "Parco_Automezzi.xls."),

        // Imminent deadlines
        QStringLiteral("L'app Scadenze Imminenti controlla, per ciascun veicolo del parco automezzi, le scadenze "
                       "della revisione, del tagliando, dell'assicurazione e del bollo: ognuno dei quattro pulsanti "
                       "del menu apre l'elenco dei veicoli con la relativa scadenza."),
        QStringLiteral("In ogni elenco compaiono i veicoli la cui scadenza cade oggi o nei prossimi 7 giorni, oppure "
                       "è già passata; per ciascuno sono indicati tipo, marca e modello, targa, data di scadenza, "
                       "chilometri percorsi e proprietario. L'elenco può essere stampato."),
        QStringLiteral("Dopo aver effettuato la revisione o il tagliando, rinnovato l'assicurazione o pagato il "
                       "bollo, inserire nella scheda del veicolo la data della scadenza successiva: il veicolo non "
                       "comparirà più nell'elenco fino all'avvicinarsi della nuova scadenza."),

        // Maintenance scheduler
        QStringLiteral("L'app Scadenzario Manutenzioni consente di tenere sotto controllo le scadenze e gli "
                       "appuntamenti dei veicoli da revisionare o da riparare. Gli appuntamenti sono conservati in "
                       "un archivio per ogni anno solare: indicare l'anno con quattro cifre e premere Apri."),
        QStringLiteral("Per ogni appuntamento si registrano giorno, mese e ora, i giorni di preavviso, il conduttore "
                       "con codice fiscale e recapito, il veicolo (tipo, marca, modello, colore, alimentazione e "
                       "targa), il tipo di manutenzione, i dettagli dell'intervento, i ricambi sostituiti, il costo, "
                       "il meccanico esecutore e le note. I dati del veicolo e del conduttore possono essere "
                       "importati dai rispettivi archivi."),
        QStringLiteral("I giorni di preavviso stabiliscono da quando un appuntamento è imminente: una scadenza del "
                       "15 marzo con 7 giorni di preavviso lo è dall'8 al 15 marzo. All'apertura dello scadenzario "
                       "un avviso indica se nell'anno in corso ci sono scadenze imminenti, il pulsante OK ne mostra "
                       "l'elenco e viene riprodotto un segnale acustico: il file Avviso.mp3, se si trova nella "
                       "cartella del programma, altrimenti il breve segnale acustico del programma stesso. Su un "
                       "computer senza dispositivo audio l'avviso resta silenzioso."),
        QStringLiteral("Per gli interventi che si ripetono, come i tagliandi periodici, richiamare l'appuntamento "
                       "già registrato, premere Duplica, indicare la nuova data e l'ora e premere Salva: tutti gli "
                       "altri dati vengono mantenuti."),
        QStringLiteral("La casella Appuntamento da confermare segnala le prenotazioni in attesa di conferma, la "
                       "casella Manutenzione effettuata gli interventi eseguiti; appositi pulsanti elencano le "
                       "manutenzioni da effettuare, quelle effettuate e gli appuntamenti da confermare."),
        QStringLiteral("Non c'è limite al numero di appuntamenti registrabili in uno stesso giorno. Dal calendario "
                       "della schermata iniziale si ottengono l'elenco delle scadenze del giorno selezionato e "
                       "quello del suo mese, ordinati per data e ora ed esportabili in Microsoft Excel."),
        QStringLiteral("La ricerca trova gli appuntamenti dell'anno aperto con chiavi parziali, come una parte della "
                       "data (03/2026 elenca tutto il mese di marzo 2026), del conduttore o della targa; l'intero "
                       "scadenzario dell'anno può essere esportato in Microsoft Excel e ogni scheda può essere "
                       "stampata."),

        // Trip log
        QStringLiteral("L'app Registro Viaggi è l'ambiente in cui annotare i viaggi effettuati dai veicoli del parco "
                       "auto: per ogni viaggio si registrano data e ora di partenza e di rientro, luogo di "
                       "destinazione, itinerario, scopo del viaggio, veicolo e targa, conduttore e conduttore "
                       "supplementare, altre persone a bordo, numero totale di viaggiatori e merce trasportata."),
        QStringLiteral("La freccia accanto al campo del veicolo apre la ricerca nel parco automezzi: scelto il "
                       "veicolo con un doppio clic, marca, modello e targa vengono importati nella scheda del "
                       "viaggio. Per ottenere riepiloghi corretti per ciascun mezzo è importante che la targa sia "
                       "sempre indicata allo stesso modo."),
        QStringLiteral("Indicando i chilometri segnati dal contachilometri alla partenza e al rientro, il pulsante "
                       "CALCOLA ricava i chilometri percorsi come differenza delle due letture."),
        QStringLiteral("Nella sezione dei rifornimenti si annotano fino a cinque rifornimenti per viaggio, ciascuno "
                       "con data, ora, stazione di servizio, litri e importo pagato; il pulsante CALCOLA  >> somma i "
                       "litri e gli importi dei cinque rifornimenti."),
        QStringLiteral("I consumi si calcolano con il metodo del pieno: alla partenza si fa il pieno senza "
                       "annotarlo, durante il viaggio si annotano litri e importo di ogni rifornimento e al rientro "
                       "si fa di nuovo il pieno annotandolo. Il consumo del viaggio è la somma dei litri annotati e "
                       "il suo costo la somma degli importi. Le istruzioni illustrate del metodo si aprono "
                       "dall'icona delle istruzioni della scheda del viaggio."),
        QStringLiteral("I totali dei litri e degli importi e i chilometri percorsi vengono ricalcolati "
                       "automaticamente anche a ogni salvataggio della scheda."),
        QStringLiteral("La casella Viaggio in corso segnala i viaggi non ancora conclusi; il pulsante con "
                       "l'automobile rossa ne mostra l'elenco, da cui con un doppio clic si richiama la scheda per "
                       "completarla al rientro del veicolo."),
        QStringLiteral("Per registrare un nuovo viaggio premere Nuovo: la data e l'ora di partenza vengono proposte "
                       "automaticamente. Per salvare sono obbligatori la data di partenza, la marca e il modello del "
                       "veicolo, il luogo di destinazione e la targa."),
        QStringLiteral("La ricerca dei viaggi accetta chiavi parziali sulle date, la destinazione, l'itinerario, lo "
                       "scopo, la merce, il veicolo, la targa, il conduttore e le persone a bordo."),
        QStringLiteral("Il pulsante Duplica crea un nuovo viaggio con gli stessi dati di quello visualizzato, la "
                       "data e l'ora di partenza attuali e nessun allegato: è comodo per i viaggi che si ripetono."),
        QStringLiteral("A ogni viaggio si possono allegare fino a tre file; la scheda del viaggio può essere "
                       "stampata e l'intero registro esportato in Microsoft Excel nel file Viaggi.xls."),

        // Fuel and cost summary
        QStringLiteral("L'app Consumi Carburante fornisce il riepilogo dei litri di carburante consumati, dei "
                       "chilometri percorsi e dei costi dei rifornimenti in un intervallo di tempo dell'anno "
                       "indicato, sulla base dei viaggi annotati nel registro."),
        QStringLiteral("Indicare l'anno con quattro cifre, scegliere dagli elenchi a cascata il giorno e il mese di "
                       "inizio e di fine dell'intervallo e premere Visualizza riepilogo: vengono considerati i "
                       "viaggi con la data di partenza compresa nell'intervallo, estremi inclusi."),
        QStringLiteral("Per limitare il riepilogo a un veicolo indicarne la targa, anche scegliendolo dal parco "
                       "automezzi con il pulsante accanto al campo; per limitarlo a una destinazione indicarne il "
                       "luogo. Lasciando vuoti entrambi i campi si ottiene il riepilogo dell'intero parco auto."),
        QStringLiteral("Ogni riga del riepilogo riporta le date di partenza e di rientro, la destinazione, il "
                       "veicolo, la targa, i litri, i chilometri percorsi e il costo del viaggio; sotto l'elenco "
                       "compaiono l'intervallo selezionato e i totali dei litri, dei chilometri e dei costi."),
        QStringLiteral("Il pulsante Stampa riepilogo stampa l'elenco dei viaggi con l'intervallo e i totali."),

        // Shared network folder
        QStringLiteral("Tornevo può lavorare da una cartella condivisa della rete aziendale ed essere avviato da più "
                       "postazioni sugli stessi archivi: ogni archivio viene aperto solo per il tempo di una singola "
                       "operazione e ogni elenco viene letto di nuovo a ogni richiesta, per cui ognuno vede le "
                       "schede salvate dagli altri. Occorre il permesso di scrittura sulla cartella."),
        QStringLiteral("Se due persone modificano nello stesso momento la stessa scheda, in archivio resta la "
                       "versione salvata per ultima: conviene quindi accordarsi su chi aggiorna quali schede."),

        // USB stick and backup
        QStringLiteral("Il programma conserva tutti i suoi dati nella propria cartella: la cartella può quindi "
                       "essere copiata su una chiavetta USB e il programma avviato direttamente da lì, portando con "
                       "sé tutti gli archivi."),
        QStringLiteral("Nella cartella del programma si trovano gli archivi Conducenti.pro, Parco_Automezzi.pro e "
                       "Registro_Viaggi.pro, gli scadenzari annuali (per esempio 2026.sca), la cartella Autoparco "
                       "con le foto dei veicoli, la cartella Documenti_Allegati con i file allegati, i fogli di "
                       "Excel esportati e il file della password."),
        QStringLiteral("Il pulsante Copia di sicurezza della schermata principale salva in un unico file .zip gli "
                       "archivi, gli scadenzari, le foto, i documenti allegati, la password e le impostazioni, anche "
                       "mentre il programma è in uso; accanto ai pulsanti è indicata la data dell'ultima copia, e "
                       "dopo 7 giorni senza copie il programma consiglia di farne una. Ripristina copia riporta la "
                       "cartella allo stato di una copia, dopo aver salvato i dati attuali in una copia a parte che "
                       "permette di annullare il ripristino. Prima della prima eliminazione di una scheda di ogni "
                       "giorno il programma esegue da sé una copia nella cartella Copie_di_sicurezza."),

        // Password
        QStringLiteral("L'accesso al programma è protetto da una password, chiesta a ogni avvio nella finestra di "
                       "autenticazione: digitarla e premere OK oppure Invio. La password non distingue le lettere "
                       "maiuscole dalle minuscole e gli spazi digitati all'inizio o alla fine vengono ignorati."),
        QStringLiteral("Per il primo accesso digitare la parola tornevo; si consiglia di sostituirla subito con una "
                       "password personale."),
        QStringLiteral("La password può essere cambiata a piacere: nella finestra di autenticazione premere Cambia "
                       "password, digitare la vecchia password, la nuova e la sua conferma, identica anche nelle "
                       "maiuscole e minuscole, e premere OK. Si ritorna così alla finestra di autenticazione, dove "
                       "va digitata la nuova password."),
        QStringLiteral("La nuova password può contenere fino a 255 caratteri, lettere accentate comprese, ma non "
                       "simboli come €. La password è conservata cifrata nel file unins000.dll della cartella del "
                       "programma: se il file viene eliminato nessuna password viene più accettata, e va ricopiato "
                       "da una copia di sicurezza."),

        // Closing
        QStringLiteral("Ogni app ha una propria guida, richiamabile con il pulsante della guida; la guida completa "
                       "in formato PDF si apre dal collegamento in fondo a ogni pagina della guida. Per assistenza "
                       "scrivere all'indirizzo indicato nella finestra delle informazioni. Buon lavoro con Tornevo!"),
    };
    // The change rule described in the password paragraphs comes from Password::change: the
    // confirmation is compared with the new password after trimming but without folding letter
    // case. A new password "Abc" confirmed as "abc" therefore returns NotConfirmed, although
    // storedForm would turn both into ABC. Any rewording of that paragraph must keep this
    // distinction, or users will be told the opposite of what the change window does.
    return topic;
}

}  // namespace ShellHelp
