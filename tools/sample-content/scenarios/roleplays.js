/**
 * Two conversations with a persona of the avatar service: one in which the persona hangs up by itself once it has
 * heard enough, and one that runs until its time is up. Each is held in English or German.
 */

function roleplay(draftId, { cover, roleplay: briefing, translations, ...members }) {
  return {
    id: `${draftId}01`,
    draftId,
    kind: 'ROLEPLAY',
    locale: 'EN',
    primaryLocale: 'EN',
    locales: ['EN', 'DE'],
    minimalVersion: '8',
    imageUrl: `${cover}.jpg`,
    client: { id: '1' },
    directlyAccessible: true,
    voiceEnabled: false,
    tutorial: false,
    ...members,
    roleplay: { language: 'EN', ...briefing },
    translations: { DE: { ...translations.DE, roleplay: { language: 'DE', ...translations.DE.roleplay } } },
    scenes: [],
  };
}

export const lateDelivery = () =>
  roleplay('9', {
    name: 'A late delivery',
    description: 'A customer calls because their pallets did not arrive. Listen, own the problem and agree what happens next.',
    cover: 'dockPhoto',
    createdAt: '2025-04-07T09:00:00Z',
    roleplay: {
      personaName: 'Dana Whitfield',
      briefing:
        'Dana runs the shop that was due four pallets from us this morning. They never came, and she has customers ' +
        'waiting. Let her say what happened, say sorry for it, and agree one next step that you can keep.',
      maxDurationSeconds: 180,
      conversation: {
        persona: [
          'Hello, this is Dana Whitfield. My four pallets were due at eight this morning and nothing has arrived.',
          'I have customers asking for that stock. What are you going to do about it?',
          'All right. If it really comes this afternoon, I can live with that. Thank you. Goodbye.',
        ],
        traineeText: 'I am sorry, I can see the lorry was held up. I will put your pallets on the two o\u2019clock run.',
        waitForTraineeSeconds: 8,
        hangUp: true,
      },
    },
    translations: {
      DE: {
        name: 'Eine verspätete Lieferung',
        description:
          'Eine Kundin ruft an, weil ihre Paletten nicht angekommen sind. Hören Sie zu, übernehmen Sie das Problem und ' +
          'vereinbaren Sie den nächsten Schritt.',
        roleplay: {
          personaName: 'Dana Whitfield',
          briefing:
            'Dana führt den Laden, der heute Morgen vier Paletten von uns bekommen sollte. Sie kamen nie an, und ihre ' +
            'Kunden warten. Lassen Sie sie erzählen, entschuldigen Sie sich und vereinbaren Sie einen nächsten Schritt, ' +
            'den Sie halten können.',
          conversation: {
            persona: [
              'Guten Tag, hier ist Dana Whitfield. Meine vier Paletten sollten um acht Uhr da sein, und nichts ist gekommen.',
              'Meine Kunden fragen nach der Ware. Was wollen Sie jetzt tun?',
              'Gut. Wenn sie heute Nachmittag wirklich kommen, ist das in Ordnung. Danke. Auf Wiederhören.',
            ],
            traineeText: 'Das tut mir leid. Ich lege Ihre Paletten auf die Tour um vierzehn Uhr.',
            waitForTraineeSeconds: 8,
            hangUp: true,
          },
        },
      },
    },
  });

export const firstFeedback = () =>
  roleplay('10', {
    name: 'Feedback for a new picker',
    description: 'A new colleague keeps skipping the scan at the rack. Give feedback that lands, in one minute.',
    cover: 'aislePhoto',
    createdAt: '2025-04-14T09:00:00Z',
    roleplay: {
      personaName: 'Robin Achterberg',
      briefing:
        'Robin started two weeks ago and is quick, but skips the scan at the rack to keep up. Say what you saw, why ' +
        'it matters, and ask what would help. The talk ends when the minute is up.',
      maxDurationSeconds: 60,
      conversation: {
        persona: [
          'Hi, you wanted to see me? Is something wrong?',
          'Oh. I thought skipping the scan saved time. Nobody told me it mattered that much.',
          'I see. So what should I do when the scanner is slow?',
          'Right, I can try that tomorrow.',
        ],
        traineeText: 'I noticed you skip the scan at the rack. Without it we lose track of the stock.',
        waitForTraineeSeconds: 6,
        hangUp: false,
      },
    },
    translations: {
      DE: {
        name: 'Feedback für einen neuen Kommissionierer',
        description:
          'Ein neuer Kollege lässt den Scan am Regal aus. Geben Sie Feedback, das ankommt, in einer Minute.',
        roleplay: {
          personaName: 'Robin Achterberg',
          briefing:
            'Robin hat vor zwei Wochen angefangen und ist schnell, lässt aber den Scan am Regal aus, um mitzuhalten. ' +
            'Sagen Sie, was Sie gesehen haben, warum es wichtig ist, und fragen Sie, was helfen würde. Das Gespräch ' +
            'endet, wenn die Minute um ist.',
          conversation: {
            persona: [
              'Hallo, Sie wollten mich sprechen? Stimmt etwas nicht?',
              'Oh. Ich dachte, ohne den Scan geht es schneller. Niemand hat mir gesagt, dass er so wichtig ist.',
              'Verstehe. Und was mache ich, wenn der Scanner langsam ist?',
              'Gut, das probiere ich morgen aus.',
            ],
            traineeText: 'Mir ist aufgefallen, dass Sie den Scan am Regal auslassen. Ohne ihn verlieren wir den Bestand.',
            waitForTraineeSeconds: 6,
            hangUp: false,
          },
        },
      },
    },
  });
