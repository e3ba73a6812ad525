// Typing in the learning pages' fields draws the field and what reads it, never the list or the page
// around it. Rows and pages each call a pure helper once per drawing; those helpers are watched.
import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as knowledgeApi from '../../api/knowledge';
import * as memoryApi from '../../api/memory';
import { KnowledgeBasePage } from './KnowledgeBasePage';
import * as knowledgeFigures from './knowledgeFigures';
import * as learningFormat from './learningFormat';
import { MemoryCenterPage } from './MemoryCenterPage';
import { renderWithAppStore } from './withAppStore';

vi.mock('../../api/knowledge', () => ({
  listKnowledgeDocs: vi.fn(),
  getKnowledgeStats: vi.fn(),
  listKnowledgeChunks: vi.fn(),
}));
vi.mock('../../api/memory', () => ({
  getMemoryStats: vi.fn(),
  listMemoryCandidates: vi.fn(),
  listExperiences: vi.fn(),
  reviewMemoryCandidate: vi.fn(),
}));
vi.mock('../../api/orgMetrics', () => ({ getOrgMetrics: vi.fn().mockResolvedValue(null) }));
vi.mock('./learningFormat', async (importOriginal) => {
  const format = await importOriginal<typeof learningFormat>();
  return {
    ...format,
    enterpriseShort: vi.fn(format.enterpriseShort),
    passageText: vi.fn(format.passageText),
    zhDateTime: vi.fn(format.zhDateTime),
  };
});
vi.mock('./knowledgeFigures', async (importOriginal) => {
  const figures = await importOriginal<typeof knowledgeFigures>();
  return {
    ...figures,
    docTypeBadge: vi.fn(figures.docTypeBadge),
    knowledgeTiles: vi.fn(figures.knowledgeTiles),
  };
});

const user = userEvent.setup({ delay: null });
const many = <T,>(count: number, make: (index: number) => T) =>
  Array.from({ length: count }, (_, i) => make(i));

const candidate = (index: number): memoryApi.MemoryCandidate => ({
  id: `c${index}`,
  owner: '林晓',
  department: '产品部',
  created_at: '2026-03-07T01:05:09.000Z',
  situation: `情境 ${index}`,
  action: `做法 ${index}`,
  outcome: '',
  status: 'pending',
});
const doc = (index: number): knowledgeApi.KnowledgeDoc => ({
  id: `d${index}`,
  filename: `制度-${index}.md`,
  kind: 'md',
  size_chars: 120,
  chunk_count: 60,
  created_at: '2026-03-07T01:01:00.000Z',
});
const chunk = (index: number): knowledgeApi.KnowledgeChunk => ({
  id: `k${index}`,
  heading: `第 ${index} 节`,
  text: `片段 ${index}`,
  use_count: 0,
  source_ref: `制度-0.md#${index}`,
});

async function openReviewQueue(count: number) {
  vi.mocked(memoryApi.listMemoryCandidates).mockResolvedValue(many(count, candidate));
  renderWithAppStore(<MemoryCenterPage />);
  await user.click(await screen.findByRole('tab', { name: `审核队列 (${count})` }));
}

beforeEach(() => {
  vi.mocked(memoryApi.getMemoryStats).mockResolvedValue({
    experiences: 0,
    avg_confidence: 0,
    total_reuse: 0,
  });
  vi.mocked(memoryApi.listExperiences).mockResolvedValue([]);
  vi.mocked(knowledgeApi.listKnowledgeDocs).mockResolvedValue(many(3, doc));
  vi.mocked(knowledgeApi.getKnowledgeStats).mockResolvedValue({ docs: 3, chunks: 60, used_chunks: 0 });
  vi.mocked(knowledgeApi.listKnowledgeChunks).mockResolvedValue(many(60, chunk));
});

describe('typing in a learning page', () => {
  it.each([
    ...[3, 60].map((count) => ({
      page: `a review note beside ${count} candidates`,
      drawings: [learningFormat.zhDateTime, learningFormat.enterpriseShort],
      open: () => openReviewQueue(count),
      field: () =>
        within(screen.getAllByTestId('mc-candidate')[1]).getByPlaceholderText('审核意见（驳回时填写）'),
      reads: () => {},
    })),
    {
      page: 'a question beside the 60 chunks of a document',
      drawings: [
        knowledgeFigures.docTypeBadge,
        learningFormat.passageText,
        knowledgeFigures.knowledgeTiles,
        learningFormat.enterpriseShort,
      ],
      open: async () => {
        renderWithAppStore(<KnowledgeBasePage />);
        await user.click(await screen.findByText('制度-0.md'));
        await screen.findByTestId('kn-chunks');
      },
      field: () => screen.getByPlaceholderText('问点什么，例如：审批流需求怎么梳理？'),
      reads: () => expect(screen.getByRole('button', { name: '检索' })).toBeEnabled(),
    },
  ])('draws neither rows nor the page again: $page', async ({ drawings, open, field, reads }) => {
    await open();
    for (const drawing of drawings) {
      expect(drawing).toHaveBeenCalled();
      vi.mocked(drawing).mockClear();
    }

    await user.type(field(), 'abc');

    expect(field()).toHaveValue('abc');
    reads();
    for (const drawing of drawings) expect(drawing).not.toHaveBeenCalled();
  });
});
