// Prints the sample scenarios as one JSON object, by folder name, without making their media.
import { scenarios } from '../../../tools/sample-content/scenarios/catalogue.js';
import { Description } from '../../../tools/sample-content/world/description.js';
import { buildSite } from '../../../tools/sample-content/world/site.js';

const landmarks = buildSite(new Description((texture) => texture));
console.log(JSON.stringify(scenarios(landmarks)));
