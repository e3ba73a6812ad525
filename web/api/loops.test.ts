import { describe, expect, it } from 'vitest';
import { fakePlatformText } from './fakePlatform';
import * as loops from './loops';

describe('loop answers that are not what they should be', () => {
  it('reads a loop whose fields are left out or of other types', async () => {
    fakePlatformText(
      '{"items":[null,{"id":3,"cycle":"2","first_pass_rate":"0.8","standard_path_id":0,"owner":{}}]}',
    );
    await expect(loops.listLoops()).resolves.toEqual([
      {
        id: '3',
        task_key: '',
        owner: '—',
        department: '—',
        cycle: undefined,
        first_pass_rate: undefined,
        loop_closure_rate: undefined,
        reject_count: undefined,
        experience_count: undefined,
        standard_path_id: '0',
        completed_at: undefined,
      },
    ]);
  });

  it('reads a curve of null items as one without points', async () => {
    fakePlatformText('{"points":[null],"summary":null}');
    await expect(loops.getLoopCurve()).resolves.toEqual({
      points: [],
      summary: { total_loops: 0, avg_first_pass: undefined, avg_closure: undefined, improvement: undefined },
    });
  });

  it.each([
    [
      'a curve whose lists are objects and whose object is a list',
      () => loops.getLoopCurve(),
      '{"points":{"0":{"seq":1}},"summary":[0.5]}',
    ],
    [
      'a network whose lists and figures are texts',
      () => loops.getLoopNetwork(),
      '{"nodes":"x","edges":"y","stats":"z"}',
    ],
  ])('fails on %s: it holds nothing of a usable type', async (_case, load, text) => {
    fakePlatformText(text);
    await expect(load()).rejects.toThrow('平台应答缺少数据');
  });

  it('reads a network: null items skipped, ids as texts, a missing path as null, a count of text as none', async () => {
    fakePlatformText(
      '{"nodes":[null,{"id":1,"standard_path_id":null},{"id":"__proto__","standard_path_id":{}}],' +
        '"edges":[null,{"source":1,"target":"__proto__","label":["x"]}],"stats":{"shared_paths":"2"}}',
    );
    const network = await loops.getLoopNetwork();
    expect(network.nodes.map((node) => [node.id, node.standard_path_id])).toEqual([
      ['1', null],
      ['__proto__', null],
    ]);
    expect(network.edges).toEqual([{ source: '1', target: '__proto__', label: '' }]);
    expect(network.stats).toEqual({ shared_paths: undefined });
  });

  it.each([
    ['listLoops', () => loops.listLoops()],
    ['getLoopCurve', () => loops.getLoopCurve()],
    ['getLoopNetwork', () => loops.getLoopNetwork()],
  ])('%s fails on an HTML page answered with 200', async (_name, call) => {
    fakePlatformText('<!DOCTYPE html><h1>502 Bad Gateway</h1>');
    await expect(call()).rejects.toThrow('平台应答无法读取（HTTP 200）');
  });
});
