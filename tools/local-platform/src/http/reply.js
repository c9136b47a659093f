import fs from 'node:fs';
import { pipeline } from 'node:stream/promises';

/** An answer that has not been sent yet, so that a fault can still spoil it. */
export class Reply {
  #chunks;

  /** `chunks(length)` gives the first `length` bytes of the body as something to iterate over. */
  constructor(status, type, length, chunks) {
    this.status = status;
    this.type = type;
    this.length = length;
    this.#chunks = chunks;
  }

  static text(status, text, type = 'text/plain; charset=utf-8') {
    const bytes = Buffer.from(text);
    return new Reply(status, type, bytes.length, (length) => [bytes.subarray(0, length)]);
  }

  static json(status, value) {
    return Reply.text(status, JSON.stringify(value), 'application/json');
  }

  static graphqlError(status, message, code) {
    return Reply.json(status, { errors: [{ message, extensions: { code } }] });
  }

  static file(path, type) {
    return new Reply(200, type, fs.statSync(path).size, (length) => fs.createReadStream(path, { end: length - 1 }));
  }

  async send(response) {
    await this.sendStart(response, this.length);
    response.end();
  }

  /** Promises the whole body and sends the first `length` bytes of it. */
  async sendStart(response, length) {
    response.writeHead(this.status, { 'Content-Type': this.type, 'Content-Length': this.length });
    if (length === 0 || response.req.method === 'HEAD') return;
    await pipeline(this.#chunks(length), response, { end: false });
  }
}

export async function readBody(request) {
  const chunks = [];
  for await (const chunk of request) chunks.push(chunk);
  return Buffer.concat(chunks).toString();
}
