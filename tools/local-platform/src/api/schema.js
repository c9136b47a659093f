import fs from 'node:fs';
import { buildSchema } from 'graphql';
import * as account from './account.js';
import * as attempts from './attempts.js';
import * as catalogue from './catalogue.js';
import * as cohorts from './cohorts.js';
import * as grants from './grants.js';
import * as roleplays from './roleplays.js';

export const schema = buildSchema(fs.readFileSync(new URL('../../schema.graphql', import.meta.url), 'utf8'));

for (const { resolvers } of [account, attempts, catalogue, cohorts, grants, roleplays]) {
  for (const [typeName, fields] of Object.entries(resolvers)) {
    for (const [name, resolve] of Object.entries(fields)) schema.getType(typeName).getFields()[name].resolve = resolve;
  }
}
