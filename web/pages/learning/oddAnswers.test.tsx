// The learning pages, and what a user does on them, against answers bent in every way the stub
// platform's chaos mode bends them: each page stands, says when a load or an action failed, shows
// no figure it could not load, and draws no garbage and no text longer than the display limit.
import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { ReactElement } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { MUTATIONS } from '../../../stub-platform/chaos.mjs';
import { FIGURE_UNAVAILABLE, LOAD_FAILED_TEXT } from '../../kit/LoadFailedLine';
import { DISPLAY_LIMIT } from '../../lib/cutText';
import { BrainBridgePage } from './BrainBridgePage';
import { KnowledgeBasePage } from './KnowledgeBasePage';
import { LoopNetworkPage } from './LoopNetworkPage';
import { MemoryCenterPage } from './MemoryCenterPage';
import { OrgMetricsPage } from './OrgMetricsPage';
import { renderWithAppStore } from './withAppStore';

const user = userEvent.setup({ delay: null });

const CANDIDATE = {
  id: 'cand-1',
  owner: '林晓',
  department: '产品部',
  created_at: '2026-03-07T01:05:09.000Z',
  situation: '客户提了审批流需求',
  action: '先问清审批人和层级',
  outcome: '一次通过',
  status: 'pending',
};
const EXPERIENCE = {
  id: 'exp-1',
  situation: '审批流',
  action: '先问审批层级',
  outcome: '通过',
  confidence: 0.8,
  attempts: 5,
  ok_count: 4,
  fail_count: 1,
  reuse_count: 3,
};
const NODE = { task_key: 'approval', cycle: 2, first_pass_rate: 0.9, reuse: 1 };

/** What a well-behaved platform answers, by path; every answer below is then bent. */
const WELL_FORMED: [RegExp, unknown][] = [
  [
    /knowledge\/docs$/,
    {
      ok: true,
      items: [
        {
          id: 'kd-1',
          filename: '审批流指南.md',
          kind: 'md',
          size_chars: 120,
          chunk_count: 2,
          created_at: '2026-03-07T01:01:00.000Z',
        },
      ],
    },
  ],
  [/knowledge\/stats$/, { docs: 1, chunks: 2, used_chunks: 0 }],
  [
    /knowledge\/docs\/.*\/chunks$/,
    { items: [{ id: 'c1', heading: '审批', text: '先问清审批人', use_count: 1, source_ref: '指南.md#1' }] },
  ],
  [/knowledge\/upload$/, { ok: true, summary: '「指南.md」切成 2 个知识片段' }],
  [
    /knowledge\/recall$/,
    { items: [{ id: 'c1', text: '先问清审批人', source_ref: '指南.md#1', score: 0.83 }] },
  ],
  [/memory\/stats$/, { experiences: 5, avg_confidence: 0.7, total_reuse: 25 }],
  [/memory\/candidates$/, { ok: true, items: [CANDIDATE, { ...CANDIDATE, id: 'cand-2', outcome: '' }] }],
  [/memory\/experiences$/, { ok: true, items: [EXPERIENCE] }],
  [/memory\/review$/, { ok: true }],
  [/memory\/propose$/, { ok: true }],
  [/memory\/recall$/, { items: [EXPERIENCE] }],
  [
    /orgmetrics$/,
    {
      org_iq: 62.5,
      avg_confidence: 0.7,
      total_reuse: 38,
      visibility: { l1: 12, l2: 8, l3: 4 },
      verdict: '组织智能成长中',
      experiences: 24,
      candidates_pending: 3,
      standard_paths: 4,
      standard_path_reuse: 11,
      standard_path_avg_quality: 0.82,
      loop_closure_rate: 0.6,
    },
  ],
  [/orgmetrics\/maturity$/, { level: 'L2', label: '可复用', next_hint: '再固化 2 条标准路径' }],
  [
    /brain\/org-public$/,
    {
      invalid_growth: true,
      daa_scopes: { agents: 18, seats: 42, executors: 3 },
      org_skills: 9,
      org_skills_reused: 5,
      weekly_valid_tasks: 27,
      loop_closure_rate: 0.55,
      estimate: true,
      redacted: true,
      generated_at: '2026-03-07T09:00:00Z',
      honesty: '估算口径，仅供参考。',
    },
  ],
  [/feedback-telemetry$/, { ok: true, experience_id: 'exp-9', sent: { window: '7d' } }],
  [
    /loops$/,
    {
      items: [
        {
          id: 'L1',
          task_key: 'approval',
          owner: '林晓',
          department: '产品部',
          cycle: 2,
          first_pass_rate: 0.8,
          loop_closure_rate: 1,
          reject_count: 1,
          experience_count: 2,
          standard_path_id: 7,
          completed_at: '2026-03-07T09:05:00Z',
        },
      ],
    },
  ],
  [
    /loops\/curve$/,
    {
      points: [
        { seq: 1, label: '第1批', total_loops: 2, avg_first_pass: 0.5, avg_closure: 0.75 },
        { seq: 2, label: '第2批', total_loops: 4, avg_first_pass: 0.8, avg_closure: 1 },
      ],
      summary: { total_loops: 4, avg_first_pass: 0.65, avg_closure: 0.88, improvement: 0.3 },
    },
  ],
  [
    /loops\/network$/,
    {
      nodes: [
        { ...NODE, id: 1, standard_path_id: 7 },
        { ...NODE, id: 2, standard_path_id: null },
      ],
      edges: [{ source: 1, target: 2, label: '标准路径#7' }],
      stats: { node_count: 2, edge_count: 1, shared_paths: 1 },
    },
  ],
  [
    /brain\/manifest$/,
    {
      ok: true,
      count: 2,
      tools: [
        { name: 'kb.search', description: '检索知识库', when_to_use: '', scope: 'read' },
        { name: 'memory.write', description: '', when_to_use: '写入经验', scope: 'write' },
      ],
    },
  ],
  [
    /brain\/capabilities$/,
    { tools: [{ name: 'kb.search', description: '', when_to_use: '', scope: 'read' }] },
  ],
];

type Mutation = keyof typeof MUTATIONS;
const MUTATION_NAMES = Object.keys(MUTATIONS) as Mutation[];
/** The distortions under which no answer can be read at all. */
const UNREADABLE = new Set<Mutation>(['html-200', 'status-500']);

/** The platform, answering through `mutation`; the same bend for the same request every time. */
function bentPlatform(mutation: Mutation) {
  vi.stubGlobal('fetch', async (url: string) => {
    const path = new URL(url, 'http://platform').pathname;
    const found = WELL_FORMED.find(([route]) => route.test(path));
    if (!found) return new Response('{"error":"not found"}', { status: 404 });
    let seed = path.length;
    const random = () => (seed = (seed * 9301 + 49297) % 233280) / 233280;
    const { status, text } = MUTATIONS[mutation](200, structuredClone(found[1]), random);
    return new Response(text || null, { status });
  });
}

/** Words that reach the screen only when a value of the wrong kind was turned into text. */
const GARBAGE = /\bundefined\b|\bNaN\b|Invalid Date|\[object Object\]|\[native code\]|^null$/;

/** Everything a person sees or reads on hovering: texts, the values of fields and the tooltips. */
function shownTexts(): string[] {
  const texts: string[] = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) texts.push(node.textContent ?? '');
  for (const field of document.querySelectorAll('input')) texts.push(field.value);
  for (const titled of document.querySelectorAll('[title]')) texts.push(titled.getAttribute('title') ?? '');
  return texts;
}

function expectNothingBroken() {
  const texts = shownTexts();
  expect(texts.filter((text) => GARBAGE.test(text.trim()))).toEqual([]);
  expect(texts.filter((text) => text.length > DISPLAY_LIMIT + 1).map((text) => text.length)).toEqual([]);
}

const render = (page: ReactElement) => renderWithAppStore(page);
const loaded = (spinner: string) =>
  waitFor(() => expect(screen.queryByText(spinner, { exact: false })).toBeNull());
const toast = () => document.querySelector('.kn-toast, .mc-toast')?.textContent ?? '';

beforeEach(() => {
  vi.resetAllMocks();
});

// Whole journeys through a page drawn by jsdom: on a loaded machine each takes far longer than a
// single check.
const JOURNEY_MS = 90_000;

describe.each(MUTATION_NAMES)(
  'the learning pages when every answer comes with %s',
  { timeout: JOURNEY_MS },
  (mutation) => {
    const unreadable = UNREADABLE.has(mutation);
    beforeEach(() => bentPlatform(mutation));

    it('knowledge base: loads, takes an upload, shows a document and answers a question', async () => {
      render(<KnowledgeBasePage />);
      await loaded('正在加载企业知识库…');
      expectNothingBroken();
      if (unreadable) {
        expect(screen.getByText('还没有文档，上传一份开始研究')).toBeInTheDocument();
        expect(screen.getByText(LOAD_FAILED_TEXT)).toBeInTheDocument();
        expect(document.querySelector('.kn-stat-value')?.textContent).toBe(FIGURE_UNAVAILABLE);
      }
      const file = Object.assign(new File(['# 审批'], '指南.md'), {
        arrayBuffer: async () => new TextEncoder().encode('# 审批').buffer,
      });
      await user.upload(screen.getByTestId('kn-file'), file);
      await waitFor(() => expect(toast()).toMatch(/^(已研究透|解析失败|上传失败)：/));
      if (unreadable) expect(toast()).toMatch(/^上传失败：/);
      await loaded('正在加载企业知识库…');
      const row = document.querySelector<HTMLButtonElement>('.kn-doc:not(:disabled)');
      if (row) await user.click(row);
      await user.type(screen.getByPlaceholderText('问点什么，例如：审批流需求怎么梳理？'), '审批流{Enter}');
      await waitFor(() => expect(screen.getByRole('button', { name: '检索' })).toBeEnabled());
      if (unreadable) expect(screen.getAllByText(LOAD_FAILED_TEXT).length).toBeGreaterThanOrEqual(2);
      expectNothingBroken();
    });

    it('memory center: loads, reviews a candidate, recalls and takes a proposal', async () => {
      render(<MemoryCenterPage />);
      await loaded('正在加载企业记忆…');
      expectNothingBroken();
      if (unreadable) {
        expect(screen.getByText(LOAD_FAILED_TEXT)).toBeInTheDocument();
        expect(screen.getByRole('tab', { name: `审核队列 (${FIGURE_UNAVAILABLE})` })).toBeInTheDocument();
      }
      await user.click(screen.getByRole('tab', { name: /审核队列/ }));
      expectNothingBroken();
      const approve = screen
        .queryAllByRole('button', { name: '采纳入库' })
        .find((button) => !button.hasAttribute('disabled'));
      if (approve) {
        await user.click(approve);
        await waitFor(() => expect(toast()).toMatch(/^(已采纳，经验入库|操作失败)$/));
        await loaded('正在加载企业记忆…');
        // Every notice's timer clears whatever shows when it fires: the next notice is judged alone.
        await waitFor(() => expect(toast()).toBe(''));
      }
      await user.click(screen.getByRole('tab', { name: '经验库' }));
      expectNothingBroken();
      await user.click(screen.getByRole('tab', { name: '召回测试' }));
      await user.type(screen.getByPlaceholderText('输入一个问题，看看会召回哪些企业经验…'), '审批流{Enter}');
      await waitFor(() => expect(screen.getByRole('button', { name: '召回' })).toBeEnabled());
      if (unreadable) expect(screen.getByText(LOAD_FAILED_TEXT)).toBeInTheDocument();
      expectNothingBroken();
      await user.click(screen.getByRole('button', { name: '沉淀经验' }));
      await user.type(screen.getByLabelText('情境（什么场景）'), '客户临时追加导出');
      await user.type(screen.getByLabelText('做法（怎么做的）'), '先确认字段口径');
      await user.click(screen.getByRole('button', { name: '提交候选' }));
      await waitFor(() => expect(toast()).toMatch(/^(候选已提交，待审核|提交失败|内容含指令注入)/));
      if (unreadable) expect(toast()).toBe('提交失败');
      expectNothingBroken();
    });

    it('organisation metrics: loads and sends the telemetry', async () => {
      render(<OrgMetricsPage />);
      await waitFor(() => expect(screen.queryByText(/正在加载/)).toBeNull());
      expectNothingBroken();
      if (unreadable) {
        expect(screen.getByText('本企业组织度量暂不可用')).toBeInTheDocument();
        expect(screen.getByTestId('od-iq-value')).toHaveTextContent(`${FIGURE_UNAVAILABLE}/100`);
        expect(screen.getByText('主脑镜像暂不可用')).toBeInTheDocument();
      }
      await user.click(screen.getByRole('button', { name: '回传脱敏遥测' }));
      await waitFor(() =>
        expect(screen.getByRole('status')).toHaveTextContent(/^(已回传主脑经验库|未回传：)/),
      );
      expectNothingBroken();
    });

    it('loop network: loads each source on its own', async () => {
      render(<LoopNetworkPage />);
      await loaded('正在加载组织级 Loop 网络…');
      if (unreadable) expect(screen.getAllByText(LOAD_FAILED_TEXT)).toHaveLength(3);
      expectNothingBroken();
    });

    it('brain bridge: loads and syncs', async () => {
      render(<BrainBridgePage />);
      await loaded('正在读取主脑能力…');
      await user.click(screen.getByRole('button', { name: '同步主脑能力' }));
      await loaded('正在读取主脑能力…');
      if (unreadable) {
        expect(screen.getByText('主脑能力清单暂不可用')).toBeInTheDocument();
        expect(screen.getByText(LOAD_FAILED_TEXT)).toBeInTheDocument();
      }
      expectNothingBroken();
    });
  },
);
