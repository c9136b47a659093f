import { graphql } from 'graphql';
import { Caller } from '../api/caller.js';
import { schema } from '../api/schema.js';
import { BadToken } from '../model/tokens.js';
import { Reply, readBody } from './reply.js';

/** An error without a path never reached a resolver: the document or its variables were wrong. */
function withCode(error) {
  const code = error.extensions.code ?? (error.path ? 'INTERNAL_ERROR' : 'GRAPHQL_VALIDATION_FAILED');
  return { ...error.toJSON(), extensions: { code } };
}

async function run(platform, body, authorization, entry) {
  const caller = new Caller(platform, authorization);
  entry.claims = caller.claims ?? null;
  const { data, errors } = await graphql({
    schema,
    source: body.query,
    variableValues: body.variables,
    operationName: body.operationName,
    contextValue: { platform, caller },
  });
  platform.store.save();

  const badToken = errors?.find((error) => error.originalError instanceof BadToken);
  if (badToken) throw badToken.originalError;
  entry.errors = errors?.map(withCode);
  return Reply.json(200, { errors: entry.errors, data });
}

function parseRequest(text) {
  try {
    const body = JSON.parse(text);
    const hasSoundVariables = body.variables == null || body.variables.constructor === Object;
    return typeof body.query === 'string' && hasSoundVariables ? body : undefined;
  } catch {
    return undefined;
  }
}

export async function serveGraphql(platform, request, response) {
  if (request.method !== 'POST') return Reply.text(405, 'Send GraphQL documents with POST').send(response);
  const body = parseRequest(await readBody(request));
  if (!body) return Reply.graphqlError(400, 'Expected a JSON object with a query', 'BAD_REQUEST').send(response);

  const entry = platform.logRequest({
    method: request.method,
    operation: body.operationName ?? /(?:query|mutation)\s+(\w+)/.exec(body.query)?.[1] ?? null,
    variables: body.variables ?? null,
  });
  return platform.faults.serve(entry, response, () =>
    run(platform, body, request.headers.authorization, entry).catch((error) => {
      if (error instanceof BadToken) return Reply.graphqlError(401, error.message, 'UNAUTHORIZED');
      throw error;
    }),
  );
}
